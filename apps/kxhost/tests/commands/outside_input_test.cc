// What kxhost takes from outside (arguments, batch and key-script files,
// standard input) as an adversary or an unlucky user hands it over: every
// input bounded, every message free of what could act on the terminal, an
// exhausted memory one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Where a byte that a terminal acts on stands (C0 but the line end, DEL,
// C1 as UTF-8), or a byte that is not UTF-8; npos when there is none.
size_t FirstUnsafeByte(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return i;
    if (b < 0x80) continue;
    const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (n == 0 || i + n > text.size()) return i;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
    }
    if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return i;
    i += n - 1;
  }
  return std::string::npos;
}

TEST(OutsideInputTest, InputsReadWholeStopAtTheirLimit) {
  KxhostFolder f("bounded", "", KxhostFolder::Binary::kWithHostTest);
  // A run line whose script alone is over the key scripts' limit.
  std::ofstream(f.file("long.txt")) << "run hosttest " << std::string((1 << 20) + 1, 'a') << "\n";
  struct Case {
    std::string args, says;
  } cases[] = {
      {"batch /dev/zero", "kxhost: the batch file \"/dev/zero\" is longer than 4 MiB\n"},
      {"batch - </dev/zero", "kxhost: the batch on standard input is longer than 4 MiB\n"},
      {"run hosttest --keys-file /dev/zero", "kxhost: the key script \"/dev/zero\" is longer than 1 MiB ("},
      {"host --keys-file /dev/zero", "kxhost: the key script \"/dev/zero\" is longer than 1 MiB ("},
      {"batch " + f.file("long.txt").string(), "kxhost: batch line 1: run: the key script is longer than 1 MiB ("},
  };
  for (const Case& c : cases) {
    // The timeout only guards against a reader that does not stop.
    const KxResult r = kxtest::Sh("timeout 60 " + kxtest::ShellQuoted(f.kxhost()) + " " + c.args);
    EXPECT_EQ(r.status, 125) << c.args << ": " << r.out.substr(0, 200);
    EXPECT_EQ(r.out.rfind(c.says, 0), 0u) << c.args << ": " << r.out.substr(0, 200);
    EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << c.args;
  }
}

TEST(OutsideInputTest, RunningOutOfMemoryIsOneLineAndStatus125) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  // 4 MB of key scripts is 4 million key events: more than 150 MB holds.
  KxhostFolder f("memory", "", KxhostFolder::Binary::kWithHostTest);
  {
    std::ofstream big(f.file("big.txt"));
    for (int i = 0; i < 41; ++i) big << "run hosttest " << std::string(100000, 'a') << "\n";
  }
  const KxResult r = f.Shell("batch " + kxtest::ShellQuoted(f.file("big.txt").string()));
  ASSERT_EQ(r.status, 125) << "without a limit it only runs the script out: " << r.out;
  const KxResult limited = kxtest::Sh("ulimit -v 150000 && " + kxtest::ShellQuoted(f.kxhost()) + " --drive " +
                                      kxtest::ShellQuoted("A=" + f.drive().string()) + " batch " +
                                      kxtest::ShellQuoted(f.file("big.txt").string()));
  EXPECT_EQ(limited.status, 125);
  EXPECT_EQ(limited.out, "kxhost: out of memory\n");
}

TEST(OutsideInputTest, NoMessageEchoesWhatCouldActOnTheTerminal) {
  KxhostFolder f("escape", "", KxhostFolder::Binary::kWithHostTest);
  // Clears the screen and sets the clipboard when it reaches a terminal raw.
  const std::string e = "A:\\\x1b[2J\x1b]52;c;SGk=\aX.DAT";
  const std::string c1 =
      "\xc2\x9b"
      "31m";
  std::ofstream(f.file("ONE.DAT")) << "1 2\n";
  ASSERT_EQ(f.Run({"add", "ONE.DAT"}).status, 0);
  std::ofstream(f.file("keys.txt")) << "<" << e << ">";
  std::ofstream(f.file("batch.txt"), std::ios::binary) << "# every line is read before one runs; the last is refused\n"
                                                       << "fit 1 " << std::string("po\0ly1", 6) << "\n";
  const std::vector<std::vector<std::string>> cases = {
      {"add", e},
      {"add", "ONE.DAT", "--x", e},
      {"set", e + "=1"},
      {"set", "hostInfo." + c1 + "=1"},
      {"fit", "1", e},
      {"fit", e, "poly1"},
      {"run", e},
      {"remove", e},
      {"save", e},
      {"save", e + ".PRM"},
      {"plot", "--out", e},
      {"plot", "--out", f.dir().string() + "/" + e + "/p.svg"},
      {"fit", "2", "poly1", "--" + c1},
      {e},
      {"--" + e, "dump"},
      {"--drive", e, "dump"},
      {"--drive", "B=" + e, "dump"},
      {"--cwd", e, "dump"},
      {"--wait", e, "dump"},
      {"run", "hosttest", "--keys-file", f.file("keys.txt").string()},
      {"run", "hosttest", "--keys-file", e},
      {"run", "hosttest", "--keys", "<CR>", "--screen-svg", e + "/s.svg"},
      {"batch", e},
      {"batch", f.file("batch.txt").string()},
  };
  for (const std::vector<std::string>& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += kxtest::ShellQuoted(a) + " ";
    const KxResult r = f.Run(args);
    EXPECT_EQ(r.status, 125) << shown << r.out;
    const size_t at = FirstUnsafeByte(r.out);
    EXPECT_EQ(at, std::string::npos) << shown << "\n" << r.out;
    EXPECT_TRUE(Has(r.out, "<$")) << shown << "names the odd byte: " << r.out;
  }
  const KxResult state = kxtest::Sh(kxtest::ShellQuoted(std::string(KX_BINARY_DIR) + "/kxhost") + " --state " +
                                    kxtest::ShellQuoted(f.dir().string() + "/" + e + "/state") + " set a=1");
  EXPECT_EQ(state.status, 125) << state.out;
  EXPECT_EQ(FirstUnsafeByte(state.out), std::string::npos) << state.out;
}

TEST(OutsideInputTest, DosPathsInMessagesAreUtf8) {
  // The machine holds them in Shift-JIS; the terminal reads UTF-8.
  KxhostFolder f("dos_text");
  const KxResult add = f.Run({"add", "A:\\データ\\表.DAT"});
  EXPECT_EQ(add.status, 125);
  EXPECT_EQ(add.out, "kxhost: add: A:\\データ\\表.DAT: no such file\n");
  const KxResult save = f.Run({"save", "A:\\データ\\表.PRM"});
  EXPECT_EQ(save.status, 125);
  EXPECT_EQ(save.out, "kxhost: save: A:\\データ\\表.PRM: no such folder A:\\データ\\\n");
}

}  // namespace
