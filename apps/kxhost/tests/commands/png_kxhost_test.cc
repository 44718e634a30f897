// kxhost opens the PNG libraries only to draw a PNG: on a machine whose
// librsvg and cairo cannot be loaded, every other command runs and the PNG
// fails in one line that says what to install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;

TEST(KxhostPngTest, WithoutThePngLibrariesOnlyThePngFailsAndSaysWhatToInstall) {
  KxhostFolder folder("png");
  std::ofstream(folder.file("LINE.DAT")) << "0 1\n1 3\n2 2\n";
  KxResult r = folder.Run({"set", "dataFileTable.count=1", "dataFileTable.entries[1].path=A:\\LINE.DAT",
                           "dataFileTable.entries[1].xColumn=1", "dataFileTable.entries[1].yColumn=2",
                           "dataFileTable.entries[1].entryStepLines=1", "dataFileTable.entries[1].entryFinalLine=-1"});
  ASSERT_EQ(r.status, 0) << r.out;
  // Files of the libraries' names that are no libraries: the loader finds
  // them first and gives up.
  const fs::path broken = folder.dir() / "broken-libs";
  fs::create_directory(broken);
  for (const char* soname : {"librsvg-2.so.2", "libcairo.so.2"}) std::ofstream(broken / soname) << "not a library\n";
  auto withoutLibraries = [&](const std::string& args) {
    return kxtest::Sh("LD_LIBRARY_PATH=" + kxtest::ShellQuoted(broken.string()) + " " +
                      kxtest::ShellQuoted(std::string(KX_BINARY_DIR) + "/kxhost") + " --state " +
                      kxtest::ShellQuoted(folder.state().string()) + " --drive " +
                      kxtest::ShellQuoted("A=" + folder.drive().string()) + " " + args);
  };

  const fs::path png = folder.dir() / "g.png";
  r = withoutLibraries("plot --out " + kxtest::ShellQuoted(png.string()));
  EXPECT_EQ(r.status, 125) << r.out;
  EXPECT_EQ(r.out.rfind("kxhost: plot: a PNG needs librsvg-2.so.2 (apt-get install librsvg2-2), which cannot be "
                        "loaded: ",
                        0),
            0u)
      << r.out;
  EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << r.out;
  EXPECT_FALSE(fs::exists(png));

  const fs::path svg = folder.dir() / "g.svg";
  r = withoutLibraries("plot --out " + kxtest::ShellQuoted(svg.string()));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_GT(fs::file_size(svg), 0u);
  r = withoutLibraries("plot --text");
  EXPECT_EQ(r.status, 0) << r.out;
  r = withoutLibraries("fit 1 poly1");
  EXPECT_EQ(r.status, 0) << r.out;

  // Said before any file is read: here, before the file that went.
  fs::rename(folder.file("LINE.DAT"), folder.file("LINE.OLD"));
  r = withoutLibraries("plot --out " + kxtest::ShellQuoted(png.string()));
  EXPECT_EQ(r.status, 125) << r.out;
  EXPECT_EQ(r.out.rfind("kxhost: plot: a PNG needs librsvg-2.so.2", 0), 0u) << r.out;
  fs::rename(folder.file("LINE.OLD"), folder.file("LINE.DAT"));
  // And before a parameter file's tables are read.
  r = withoutLibraries("plot NOPE.DPM --out " + kxtest::ShellQuoted(png.string()));
  EXPECT_EQ(r.out.rfind("kxhost: plot: a PNG needs librsvg-2.so.2", 0), 0u) << r.out;

  // With them, the same command draws it.
  r = folder.Run({"plot", "--out", png.string()});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(kxtest::ReadFile(png).substr(1, 3), "PNG");
}

}  // namespace
