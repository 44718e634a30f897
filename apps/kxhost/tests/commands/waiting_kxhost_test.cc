// A script that runs out while an add-in or the host's own screen waits:
// the line says where it waits, with the text on screen there.

#include <gtest/gtest.h>

#include <fstream>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

TEST(WaitingKxhostTest, TheExhaustedScriptsLineSaysWhatTheAddInWaitsIn) {
  kxtest::KxhostFolder f("waiting");
  std::ofstream(f.file("$CALC$.DAT")) << "";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"run", "calc", "--keys", "<UP>"},
       "while CALC waits for input in a list, on \"○ 描　　画(画面保存)\" (Draw (keep the screen))"},
      {{"run", "fft", "--keys", "<HOME><CR>"},
       "while FFT waits for input in the line editor \"FILENAME\", holding \"*.*\""},
      {{"run", "calc", "--keys", "<CR>"}, "while CALC waits for input at \"Over Write OK? (Y/N)\""},
      {{"run", "color", "--keys", "<CR>"}, "while COLOR waits for input in a list, on \"File window\""},
      // The host's own screen, and an add-in it started, say it the same way.
      {{"host", "--keys", ""}, "while the host waits for input in a list, on \"File\""},
      {{"host", "--keys", "fo"}, "while the host waits for input in the line editor \"FILENAME\", holding \"*.DAT\""},
      {{"host", "--keys", "q"}, "while the host waits for input at \"Quit Kurvex? (Y/N)\""},
      {{"host", "--keys", "r<CR><HOME><CR>"},
       "while FFT waits for input in the line editor \"FILENAME\", holding \"*.*\""},
  };
  for (const auto& c : cases) {
    const kxtest::KxResult r = f.Run(c.args);
    EXPECT_EQ(r.status, 125) << c.args[1];
    EXPECT_NE(r.out.find("kxhost: input script exhausted " + c.says + "\n"), std::string::npos) << r.out;
  }
}

}  // namespace
