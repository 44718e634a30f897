// Linked whole into the tests' kxhost only: HOSTTEST is there from the
// start, as the add-ins are.
#include "host/testing/hosttest_program.h"

namespace {

[[maybe_unused]] const bool kRegistered = (kxtest::RegisterHostTest(), true);

}  // namespace
