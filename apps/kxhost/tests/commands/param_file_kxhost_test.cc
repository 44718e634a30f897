// plot PARAMFILE and convert OLD NEW as a user with a folder of old
// parameter files types them, on the bundled samples.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;
using kxtest::ReadFile;

const fs::path kSamples = fs::path(KX_SOURCE_DIR) / "samples";

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().lexically_relative(dir).string());
  return names;
}

// A folder with the samples as drive A:, its own temp folder, and a state
// that already holds a data file of its own.
class ParamFileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"SAMPLE50.PRM", "SAMPLE53.PRM", "SAMPLE53.DPM", "SINE.DAT", "NOISE.DAT"}) {
      fs::copy_file(kSamples / name, f_.file(name));
    }
    fs::create_directories(tmp_);
    ASSERT_EQ(f_.Run({"add", "NOISE.DAT"}).status, 0);
  }
  KxResult Run(const std::string& args) const { return f_.Shell(args.empty() ? "" : args); }
  // BAD.PRM is no parameter file; LOST.PRM names a data file that is not there.
  void PlantBrokenFiles() const {
    std::ofstream(f_.file("BAD.PRM")) << "not a parameter file\r\n";
    std::string lost = ReadFile(kSamples / "SAMPLE53.PRM");
    lost.replace(lost.find("SINE.DAT"), 8, "GONE.DAT");
    std::ofstream(f_.file("LOST.PRM"), std::ios::binary) << lost;
  }
  // kxhost with TMPDIR in the test's folder, so what it leaves there shows.
  KxResult RunWithTmp(const std::vector<std::string>& args) const {
    std::string text = "env TMPDIR=" + kxtest::ShellQuoted(tmp_.string()) + " " +
                       kxtest::ShellQuoted(std::string(KX_BINARY_DIR) + "/kxhost") + " --state " +
                       kxtest::ShellQuoted(f_.state().string()) + " --drive " +
                       kxtest::ShellQuoted("A=" + f_.drive().string());
    for (const std::string& a : args) text += " " + kxtest::ShellQuoted(a);
    return kxtest::Sh(text);
  }
  // The tables PRMCONV leaves in a fresh state from `file` (yes to
  // overwriting a carried file).
  nlohmann::json LoadedByPrmconv(const std::string& file, const std::string& state) const {
    KxResult r = f_.Run({"run", "prmconv", "--keys", "<S-HOME>" + file + "<CR>yy"}, state);
    EXPECT_EQ(r.status, 0) << r.out;
    r = f_.Run({"dump"}, state);
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out);
  }

  KxhostFolder f_{"paramfile", "drive"};
  fs::path tmp_ = f_.dir() / "tmp";
};

TEST_F(ParamFileCommandsTest, PlotOfAParameterFileDrawsWhatPrmconvWouldLoadAndWritesNothingElse) {
  for (const char* file : {"SAMPLE53.PRM", "SAMPLE53.DPM", "SAMPLE50.PRM"}) {
    const std::vector<uint8_t> state = f_.StateBytes();
    const std::set<std::string> before = Names(f_.drive());
    const fs::path svg = f_.dir() / (std::string(file) + ".svg");
    const KxResult r = RunWithTmp({"plot", file, "--out", svg.string()});
    ASSERT_EQ(r.status, 0) << file << ": " << r.out;
    EXPECT_EQ(f_.StateBytes(), state) << file;
    EXPECT_EQ(Names(f_.drive()), before) << file << ": a carried file was written into the drive";
    EXPECT_TRUE(fs::is_empty(tmp_)) << file << ": the private folder is left";

    // The same picture as the file loaded by PRMCONV into a fresh host.
    const std::string fresh = std::string(file) + ".sta";
    LoadedByPrmconv(file, fresh);
    const fs::path expected = f_.dir() / (std::string(file) + ".expected.svg");
    ASSERT_EQ(f_.Run({"plot", "--out", expected.string()}, fresh).status, 0);
    EXPECT_EQ(ReadFile(svg), ReadFile(expected)) << file;
    for (const std::string& carried : Names(f_.drive())) {
      if (!before.count(carried)) fs::remove(f_.file(carried));
    }
  }
}

TEST_F(ParamFileCommandsTest, PlotOfAParameterFileSaysWhyItCannot) {
  PlantBrokenFiles();
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"plot", "BAD.PRM", "--text"}, "plot: A:\\BAD.PRM: not a PRM or DPM file of version 5.0 to 5.3"},
      {{"plot", "NONE.PRM", "--text"}, "plot: A:\\NONE.PRM: no such file"},
      {{"plot", "LOST.PRM", "--text"}, "plot: no data file (GONE.DAT: no such file; its entry is left out)"},
      {{"plot", "SAMPLE53.PRM", "--out", "g.txt"}, "the picture is FILE.svg or FILE.png"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> state = f_.StateBytes();
    const KxResult r = f_.Run(c.args);
    EXPECT_EQ(r.status, 125) << c.args[1] << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args[1] << ": " << r.out;
    EXPECT_EQ(f_.StateBytes(), state);
  }
}

TEST_F(ParamFileCommandsTest, ConvertWritesVersion53ThatLoadsAsTheOldFileDoes) {
  fs::create_directories(f_.file("NEW"));
  const struct {
    std::string from, to;
  } cases[] = {
      {"SAMPLE50.PRM", "NEW/SAMPLE50.PRM"},
      {"SAMPLE53.PRM", "NEW/S53.DPM"},
      {"SAMPLE53.DPM", "NEW/S53D.DPM"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> state = f_.StateBytes();
    const KxResult r = RunWithTmp({"convert", c.from, c.to});
    ASSERT_EQ(r.status, 0) << c.from << ": " << r.out;
    EXPECT_EQ(kxtest::Lines(r.out).front().rfind("converted A:\\" + c.from + " to A:\\", 0), 0u) << r.out;
    EXPECT_EQ(f_.StateBytes(), state) << c.from << ": the state changed";
    EXPECT_TRUE(fs::is_empty(tmp_));
    const std::string saved = ReadFile(f_.file(c.to));
    const std::string kind = fs::path(c.to).extension() == ".DPM" ? "DPM" : "PRM";
    EXPECT_EQ(saved.substr(0, saved.find('\r')), " Kurvex ver. 5.3  " + kind + " file") << c.to;
    // Its tables are the old file's, but for the extra entry only 5.0 has.
    nlohmann::json old = LoadedByPrmconv(c.from, "old.sta");
    nlohmann::json converted = LoadedByPrmconv(c.to, "new.sta");
    old["dataFileTable"]["entries"].erase(21);
    converted["dataFileTable"]["entries"].erase(21);
    for (const char* table : {"dataFileTable", "axisTable", "legendStringTable", "fitResult", "hostBlock2",
                              "hostTable8", "hostTable11", "hostTable15"}) {
      EXPECT_EQ(old[table], converted[table]) << c.from << " " << table;
    }
    fs::remove(f_.state("old.sta"));
    fs::remove(f_.state("new.sta"));
  }
}

TEST_F(ParamFileCommandsTest, ADpmConvertedToAPrmPutsItsFilesInTheWorkDirectoryEveryTime) {
  const std::string carried = ReadFile(kSamples / "SAMPLE53.DPM");
  KxResult r = f_.Run({"convert", "SAMPLE53.DPM", "S53.PRM"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("convert: wrote A:\\COSINE.DAT, a data file A:\\SAMPLE53.DPM carries"), std::string::npos)
      << r.out;
  ASSERT_TRUE(fs::exists(f_.file("COSINE.DAT")));
  EXPECT_NE(ReadFile(f_.file("S53.PRM")).find("A:\\COSINE.DAT\r\n"), std::string::npos);
  // Again: the file there is the same, and nothing asks.
  r = f_.Run({"convert", "SAMPLE53.DPM", "S53.PRM"});
  EXPECT_EQ(r.status, 0) << r.out;

  // Another file of that name is not overwritten: nothing is written.
  std::ofstream(f_.file("COSINE.DAT"), std::ios::app) << "1 2\r\n";
  const std::string mine = ReadFile(f_.file("COSINE.DAT"));
  r = f_.Run({"convert", "SAMPLE53.DPM", "OTHER.PRM"});
  EXPECT_EQ(r.status, 125);
  EXPECT_NE(r.out.find("A:\\COSINE.DAT is there already and is not the COSINE.DAT that A:\\SAMPLE53.DPM "
                       "carries; --work-dir names another folder for it"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ReadFile(f_.file("COSINE.DAT")), mine);
  EXPECT_FALSE(fs::exists(f_.file("OTHER.PRM")));

  // --work-dir names it.
  fs::create_directories(f_.file("DPMFILES"));
  r = f_.Shell("--work-dir 'A:\\DPMFILES' convert SAMPLE53.DPM OTHER.PRM");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(f_.file("DPMFILES/COSINE.DAT")));
  EXPECT_NE(ReadFile(f_.file("OTHER.PRM")).find("A:\\DPMFILES\\COSINE.DAT\r\n"), std::string::npos);
}

TEST_F(ParamFileCommandsTest, ConvertRefusesWhatItCannotDoAndChangesNothing) {
  PlantBrokenFiles();
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"convert", "BAD.PRM", "X.PRM"}, "convert: A:\\BAD.PRM: not a PRM or DPM file of version 5.0 to 5.3"},
      {{"convert", "NONE.PRM", "X.PRM"}, "convert: A:\\NONE.PRM: no such file"},
      {{"convert", "SAMPLE53.PRM", "X.TXT"}, "convert: a parameter file ends in .PRM or .DPM"},
      {{"convert", "SAMPLE53.PRM", "NOFOLDER/X.PRM"}, "A:\\NOFOLDER: no such folder"},
      {{"convert", "SAMPLE53.PRM"}, "convert needs OLD and NEW"},
  };
  for (const auto& c : cases) {
    const std::set<std::string> before = Names(f_.drive());
    const KxResult r = f_.Run(c.args);
    EXPECT_EQ(r.status, 125) << c.args[1] << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args[1] << ": " << r.out;
    EXPECT_EQ(Names(f_.drive()), before);
  }
  // A data file that is not there is left out, and said.
  const KxResult r = f_.Run({"convert", "LOST.PRM", "KEPT.PRM"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("convert: GONE.DAT: no such file; its entry is left out\n"), std::string::npos) << r.out;
}

TEST_F(ParamFileCommandsTest, BothAreBatchLines) {
  std::ofstream(f_.dir() / "b.txt") << "plot SAMPLE53.DPM --text\nconvert SAMPLE50.PRM \"new one.prm\"\n";
  const KxResult r = f_.Run({"batch", (f_.dir() / "b.txt").string()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("COSINE.DAT"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("converted A:\\SAMPLE50.PRM to A:\\NEWONE.PRM (the DOS name of new one.prm)"), std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(f_.file("NEWONE.PRM")));
}

}  // namespace
