// A batch is all or nothing: read and checked whole before a line runs,
// and a line that fails leaves the state and kxhost's files as they were.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

KxResult Batch(const KxhostFolder& f, const std::string& lines) {
  std::ofstream(f.dir() / "batch.txt", std::ios::binary) << lines;
  return f.Run({"batch", (f.dir() / "batch.txt").string()});
}

TEST(BatchKxhostTest, ALineThatFailsLeavesTheStateAndTheFilesAsTheyWere) {
  KxhostFolder f("batch_undo", "drive");
  f.CreateState();
  const std::vector<uint8_t> state = f.StateBytes();
  std::ofstream(f.file("ONE.DAT")) << "1 2\n2 4\n";
  std::ofstream(f.file("OLD.PRM")) << "old";
  std::ofstream(f.dir() / "p.svg") << "old picture";
  fs::last_write_time(f.file("OLD.PRM"), fs::last_write_time(f.file("OLD.PRM")) - std::chrono::hours(24));
  const auto oldTime = fs::last_write_time(f.file("OLD.PRM"));
  // A picture written through a link: the link stays, the file it leads to too.
  std::ofstream(f.dir() / "real.svg") << "real";
  fs::create_symlink("real.svg", f.dir() / "link.svg");
  const std::string lines =
      "set hostInfo.textMode=1\n"
      "add ONE.DAT\n"
      "save A:\\NEW.DPM\n"
      "save A:\\OLD.PRM\n"
      "plot --out " +
      (f.dir() / "p.svg").string() +
      "\n"
      "plot --out " +
      (f.dir() / "link.svg").string() +
      "\n"
      "screen-svg " +
      (f.dir() / "s.svg").string() +
      "\n"
      "save A:\\OLD.PRM\n";
  KxResult r = Batch(f, lines + "remove 99\n");
  EXPECT_EQ(r.status, 125);
  EXPECT_TRUE(Has(r.out, "entry 1: A:\\ONE.DAT\n")) << "what the lines printed stands: " << r.out;
  EXPECT_TRUE(Has(r.out, "kxhost: batch line 9: remove: entry 99 is not in the table (1..1)\n")) << r.out;
  EXPECT_EQ(f.StateBytes(), state);
  EXPECT_FALSE(fs::exists(f.file("NEW.DPM")));
  EXPECT_EQ(kxtest::ReadFile(f.file("OLD.PRM")), "old");
  EXPECT_EQ(fs::last_write_time(f.file("OLD.PRM")), oldTime);
  EXPECT_EQ(kxtest::ReadFile(f.dir() / "p.svg"), "old picture");
  EXPECT_TRUE(fs::is_symlink(f.dir() / "link.svg"));
  EXPECT_EQ(kxtest::ReadFile(f.dir() / "real.svg"), "real");
  EXPECT_FALSE(fs::exists(f.dir() / "s.svg"));
  for (const fs::directory_entry& e : fs::directory_iterator(f.drive())) {
    EXPECT_TRUE(e.path().filename() == "ONE.DAT" || e.path().filename() == "OLD.PRM") << e.path();
  }

  // The same lines without the one that fails do all they say.
  r = Batch(f, lines);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(f.StateBytes(), state);
  EXPECT_TRUE(fs::exists(f.file("NEW.DPM")));
  EXPECT_EQ(kxtest::ReadFile(f.file("OLD.PRM")).substr(0, 8), " Kurvex ");
  EXPECT_EQ(kxtest::ReadFile(f.dir() / "p.svg").substr(0, 5), "<?xml");
  EXPECT_TRUE(fs::exists(f.dir() / "s.svg"));
}

TEST(BatchKxhostTest, AFailureAtRunTimeNamesItsLine) {
  KxhostFolder f("batch_line", "", KxhostFolder::Binary::kWithHostTest);
  f.CreateState();
  const std::vector<uint8_t> state = f.StateBytes();
  struct Case {
    std::string lines, says;
  } cases[] = {
      {"dump\n# a comment\nset nosuch=1\n", "kxhost: batch line 3: set nosuch: no table named \"nosuch\"\n"},
      {"run hosttest <CR>\n\nrun hosttest\n",
       "kxhost: batch line 3: input script exhausted while HOSTTEST waits for input in a list\n"},
      {"fit 1 poly1\n", "kxhost: batch line 1: fit 1 poly1: no entry 1 (the table holds 0)\n"},
  };
  for (const Case& c : cases) {
    const KxResult r = Batch(f, c.lines);
    EXPECT_EQ(r.status, 125) << c.lines;
    EXPECT_TRUE(r.out.size() >= c.says.size() && r.out.substr(r.out.size() - c.says.size()) == c.says)
        << c.lines << r.out;
    EXPECT_EQ(f.StateBytes(), state) << c.lines;
  }
}

TEST(BatchKxhostTest, ABadLineAnywhereStopsTheBatchBeforeItsFirstLine) {
  KxhostFolder f("batch_check", "", KxhostFolder::Binary::kWithHostTest);
  f.CreateState();
  const std::vector<uint8_t> state = f.StateBytes();
  struct Case {
    std::string line, says;
  } cases[] = {
      {"add \"A:\\MY RUN.DAT", "batch line 2: a quote is not closed"},
      {"save A:\\OUT.TXT", "batch line 2: save: a parameter file ends in .PRM or .DPM, not \"A:\\OUT.TXT\""},
      {"plot --out graph.pdf", "batch line 2: plot: \"graph.pdf\": the picture is FILE.svg or FILE.png"},
      {"plot --bogus", "batch line 2: plot: unknown option \"--bogus\""},
  };
  for (const Case& c : cases) {
    const KxResult r = Batch(f, "run hosttest <CR>\n" + c.line + "\n");
    EXPECT_EQ(r.status, 125) << c.line;
    EXPECT_EQ(r.out.rfind("kxhost: " + c.says + " (", 0), 0u) << r.out;
    EXPECT_FALSE(Has(r.out, "HOSTTEST exit")) << "the run never started: " << r.out;
    EXPECT_EQ(f.StateBytes(), state) << c.line;
  }
}

}  // namespace
