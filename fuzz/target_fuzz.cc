// One libFuzzer binary per target: KX_FUZZ_TARGET names it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Target* target = fuzz::FindTarget(KX_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target %s\n", KX_FUZZ_TARGET);
    std::abort();
  }
  const util::Status finding = target->run(fuzz::Input(data, size));
  if (!finding.ok()) {
    std::fprintf(stderr, "finding in %s: %s\n", KX_FUZZ_TARGET, finding.message().c_str());
    std::abort();
  }
  return 0;
}
