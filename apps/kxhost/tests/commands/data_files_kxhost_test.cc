// A user's own data files through plot and fit: the forms plotting
// programs take (a byte order mark, column names, NaN, blank lines between
// pieces), files that cannot be drawn, a file cut short while it is read,
// a file larger than the address space kxhost may use.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/kxhost/tests/kxhost_test_support.h"
#include "graph/svg_test_reader.h"

namespace {

namespace fs = std::filesystem;
namespace svg = graph::svg_test;
using kxtest::KxhostFolder;
using kxtest::KxResult;

TEST(DataFilesKxhostTest, EverydayFilesPlotAroundWhatIsNotNumbersAndFitPassesOverIt) {
  KxhostFolder f("everyday");
  // Four pieces of a coastline between blank lines, a head of column
  // names after a byte order mark, a NaN and a closing word.
  std::ofstream(f.file("COAST.DAT"), std::ios::binary)
      << "\xEF\xBB\xBFlon,lat\r\n0,0\r\n1,1\r\n\r\n5,5\r\n6,6\r\nNaN,NaN\r\n7,7\r\n8,8\r\n\r\n\r\n"
         "10,0\r\n11,1\r\nend\r\n";
  ASSERT_EQ(f.Run({"add", "COAST.DAT"}).status, 0);
  const std::string note = "3 lines not numbers (first: line 1, column names? skip 1 line)";

  KxResult r = f.Run({"plot", "--out", (f.dir() / "g.svg").string()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "plot: entry 1: A:\\COAST.DAT: " + note + ", drawn as gaps\n");
  const std::vector<std::vector<svg::Pixel>> runs = svg::PlotRuns(kxtest::ReadFile(f.dir() / "g.svg"), 1);
  ASSERT_EQ(runs.size(), 4u);  // no line across the map between the pieces
  for (const auto& run : runs) EXPECT_EQ(run.size(), 2u);

  r = f.Run({"fit", "1", "poly1"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(", 8 points; " + note + ", left out\n"), std::string::npos) << r.out;

  // Passing over the names leaves the two other lines.
  ASSERT_EQ(f.Run({"remove", "1"}).status, 0);
  ASSERT_EQ(f.Run({"add", "COAST.DAT", "--skip", "1"}).status, 0);
  r = f.Run({"plot", "--out", (f.dir() / "g.svg").string()});
  EXPECT_EQ(r.out, "plot: entry 1: A:\\COAST.DAT: 2 lines not numbers (first: line 7), drawn as gaps\n");
}

TEST(DataFilesKxhostTest, APlotWithNothingToDrawFailsAndSaysWhyForEachFile) {
  KxhostFolder f("nothing");
  std::ofstream(f.file("WORDS.DAT"), std::ios::binary) << "time volts\r\nnone yet\r\n";
  std::ofstream(f.file("EMPTY.DAT"), std::ios::binary) << "# nothing measured\r\n";
  std::ofstream(f.file("GONE.DAT"), std::ios::binary) << "1 2\r\n";
  ASSERT_EQ(f.Run({"add", "WORDS.DAT"}).status, 0);
  ASSERT_EQ(f.Run({"add", "EMPTY.DAT"}).status, 0);
  ASSERT_EQ(f.Run({"add", "GONE.DAT"}).status, 0);
  fs::remove(f.file("GONE.DAT"));
  const std::string why =
      "kxhost: plot: nothing to draw: entry 1: A:\\WORDS.DAT: 2 lines not numbers (first: line 1, column "
      "names? skip 1 line), drawn as gaps; entry 2: A:\\EMPTY.DAT: no points to draw; entry 3: "
      "A:\\GONE.DAT: cannot be read: No such file or directory\n";
  for (const std::vector<std::string>& plot :
       {std::vector<std::string>{"plot", "--out", (f.dir() / "g.svg").string()}, {"plot"}, {"plot", "--text"}}) {
    const KxResult r = f.Run(plot);
    EXPECT_EQ(r.status, 125) << plot.size();
    EXPECT_EQ(r.out, why) << plot.size();  // and no picture
  }
  EXPECT_FALSE(fs::exists(f.dir() / "g.svg"));
}

// Runs `args` on `f` while the file `name` (1 GB, a hole between a few
// lines) is cut to its first lines as soon as kxhost opens it.
KxResult RunWhileCut(const KxhostFolder& f, const std::string& name, const std::vector<std::string>& args) {
  const fs::path path = f.file(name);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "1 2\n3 4\n";
  fs::resize_file(path, size_t{1} << 30);
  std::ofstream(path, std::ios::binary | std::ios::app) << "\n5 6\n";
  const int watch = inotify_init1(IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
  KxResult r;
  std::thread run([&] { r = f.Run(args); });
  pollfd p{watch, POLLIN, 0};
  if (poll(&p, 1, 20000) == 1) fs::resize_file(path, 8);
  run.join();
  close(watch);
  return r;
}

TEST(DataFilesKxhostTest, AFileCutShortWhileItIsReadIsOneLineAnd125) {
  KxhostFolder f("cut");
  std::ofstream(f.file("HOLE.DAT"), std::ios::binary) << "1 2\n";
  ASSERT_EQ(f.Run({"add", "HOLE.DAT"}).status, 0);
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"plot", "--text"}, "kxhost: plot: A:\\HOLE.DAT: changed while it was read\n"},
      {{"plot", "--out", (f.dir() / "g.svg").string()}, "kxhost: plot: A:\\HOLE.DAT: changed while it was read\n"},
      {{"fit", "1", "poly1"}, "kxhost: fit 1 poly1: A:\\HOLE.DAT: changed while it was read\n"},
  };
  for (const auto& c : cases) {
    // The cut lands while the file is read; should it come before the
    // size is taken, the file is read whole as it then is.
    bool seen = false;
    std::string outcomes;
    for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
      fs::remove(f.dir() / "g.svg");
      const KxResult r = RunWhileCut(f, "HOLE.DAT", c.args);
      outcomes += std::to_string(r.status) + ": " + r.out + "\n";
      if (r.status == 0) continue;
      EXPECT_EQ(r.status, 125) << r.out;
      EXPECT_EQ(r.out, c.error);
      EXPECT_FALSE(fs::exists(f.dir() / "g.svg"));  // a failed plot writes no picture
      seen = true;
    }
    EXPECT_TRUE(seen) << c.args[0] << "\n" << outcomes;
  }
}

TEST(DataFilesKxhostTest, AFileLargerThanTheAddressSpaceIsReadAsAnyOther) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
  KxhostFolder f("large");
  // 512 MB under a limit of 300 MB, nearly all of it a hole: one long
  // line between the points.
  const fs::path path = f.file("HUGE.DAT");
  std::ofstream(path, std::ios::binary) << "1 2\n3 4\n";
  fs::resize_file(path, size_t{512} << 20);
  std::ofstream(path, std::ios::binary | std::ios::app) << "\n5 6\n";
  ASSERT_EQ(f.Run({"add", "HUGE.DAT"}).status, 0);
  const std::string command = "ulimit -v 300000; " + kxtest::ShellQuoted(std::string(KX_BINARY_DIR) + "/kxhost") +
                              " --state " + kxtest::ShellQuoted(f.state().string()) + " --drive " +
                              kxtest::ShellQuoted("A=" + f.drive().string()) + " plot --out " +
                              kxtest::ShellQuoted((f.dir() / "g.svg").string());
  const KxResult r = kxtest::Sh(command);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "plot: entry 1: A:\\HUGE.DAT: 1 line not numbers (line 3), drawn as a gap\n");
  const auto runs = svg::PlotRuns(kxtest::ReadFile(f.dir() / "g.svg"), 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].size(), 2u);
  // The point alone after the gap is drawn as a dot: a run of itself twice.
  ASSERT_EQ(runs[1].size(), 2u);
  EXPECT_EQ(runs[1][0].x, runs[1][1].x);
}

}  // namespace
