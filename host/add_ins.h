#ifndef HOST_ADD_INS_H_
#define HOST_ADD_INS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/processes.h"
#include "pc98/program.h"

namespace host {

struct AddIn {
  std::string name;  // upper case, as the host starts it
  uint16_t imageParagraphs;
  std::unique_ptr<pc98::Program> (*make)();
};

// The add-ins kxhost ships.
const std::vector<AddIn>& AddIns();

// A program the tests start beside the add-ins (HOSTTEST): named and
// registered like them from then on. Test code only, before a host starts.
void AddTestProgram(AddIn program);

// The registered name of an add-in or test program (any case), or "" when
// there is none.
std::string AddInName(std::string_view name);

// Registers every add-in, and every test program added, with the machine.
void RegisterAddIns(pc98::Processes& processes);

}  // namespace host

#endif  // HOST_ADD_INS_H_
