// Every seed and every regression input of every fuzz target, through the
// same entries as the fuzzers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_targets.h"
#include "testing/file_text.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(std::string_view target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(KX_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      if (e.is_regular_file() && e.path().extension() != ".md") inputs.push_back(e.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

class CorpusTest : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusTest, EveryInputRunsClean) {
  const std::vector<fs::path> inputs = InputsOf(GetParam().name);
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << GetParam().name;
  for (const fs::path& p : inputs) {
    const std::vector<uint8_t> bytes = kxtest::ReadFileBytes(p);
    const util::Status finding = GetParam().run(bytes);
    EXPECT_TRUE(finding.ok()) << p.lexically_relative(KX_SOURCE_DIR) << ": " << finding.message();
    // The next input must find the host as if it were new.
    const util::Status restored = FuzzHost::CheckRestore();
    EXPECT_TRUE(restored.ok()) << p.lexically_relative(KX_SOURCE_DIR) << ": " << restored.message();
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusTest, ::testing::ValuesIn(Targets().begin(), Targets().end()),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fuzz
