// A script that runs out while an add-in waits: the line says where it
// waits, with the text on screen there.

#include <gtest/gtest.h>

#include <fstream>

#include "apps/kxhost/kxhost_test_support.h"

namespace {

TEST(WaitingKxhostTest, TheExhaustedScriptsLineSaysWhatTheAddInWaitsIn) {
  kxtest::KxhostFolder f("waiting");
  std::ofstream(f.file("$CALC$.DAT")) << "";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"run", "calc", "--keys", "<UP>"}, "while CALC waits for input in a list, on \"○ 描　　画(画面保存)\" (Draw (keep the screen))"},
      {{"run", "fft", "--keys", "<HOME><CR>"}, "while FFT waits for input in the line editor \"FILENAME\", holding \"*.*\""},
      {{"run", "calc", "--keys", "<CR>"}, "while CALC waits for input at \"Over Write OK? (Y/N)\""},
      {{"run", "color", "--keys", "<CR>"}, "while COLOR waits for input in a list, on \"File window\""},
  };
  for (const auto& c : cases) {
    const kxtest::KxResult r = f.Run(c.args);
    EXPECT_EQ(r.status, 125) << c.args[1];
    EXPECT_NE(r.out.find("kxhost: input script exhausted " + c.says + "\n"), std::string::npos) << r.out;
  }
}

}  // namespace
