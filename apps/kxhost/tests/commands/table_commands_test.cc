// add, remove and save as a user types them, on the command line and as
// batch lines; a parameter file saved by one host and loaded by PRMCONV in
// another.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;

nlohmann::json Dump(const KxhostFolder& f) {
  KxResult r = f.Run({"dump"});
  EXPECT_EQ(r.status, 0) << r.out;
  return nlohmann::json::parse(r.out);
}

TEST(TableCommandsTest, AddCopiesTheTemplateRemoveMovesTheRestUp) {
  KxhostFolder f("table");
  std::ofstream(f.file("ONE.DAT")) << "1 2\n2 4\n";
  std::ofstream(f.file("TWO.DAT")) << "1 3\n2 5\n";
  KxResult r = f.Run({"add", "ONE.DAT"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "entry 1: A:\\ONE.DAT\n");
  r = f.Run({"add", "A:\\TWO.DAT", "--x", "2", "--y", "1", "--legend", "Run two", "--plot-kind", "7"});
  ASSERT_EQ(r.status, 0) << r.out;

  nlohmann::json t = Dump(f)["dataFileTable"];
  ASSERT_EQ(t["count"], 2);
  const nlohmann::json& one = t["entries"][1];
  EXPECT_EQ(one["path"], "A:\\ONE.DAT");
  EXPECT_EQ(one["legend"], "ONE.DAT");
  EXPECT_EQ(one["xColumn"], 1);
  EXPECT_EQ(one["yColumn"], 2);
  // The template reads a file as a user expects: from its first line, each line, to its end.
  EXPECT_EQ(one["entryStepLines"], 1);
  EXPECT_EQ(one["entrySkipLines"], 0);
  EXPECT_EQ(one["entryFinalLine"], -1);
  const nlohmann::json& two = t["entries"][2];
  EXPECT_EQ(two["legend"], "Run two");
  EXPECT_EQ(two["xColumn"], 2);
  EXPECT_EQ(two["plotType"], 7);

  // A file added plots at once.
  r = f.Run({"plot", "--text"});
  EXPECT_EQ(r.status, 0) << r.out;

  // A head line of column names is no data; --skip passes over it.
  std::ofstream(f.file("NAMES.CSV")) << "x,y\n1,2\n2,4\n";
  ASSERT_EQ(f.Run({"add", "NAMES.CSV", "--skip", "1"}).status, 0);
  EXPECT_EQ(Dump(f)["dataFileTable"]["entries"][3]["entrySkipLines"], 1);
  r = f.Run({"fit", "3", "poly1"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("coefficients 0 2"), std::string::npos) << r.out;
  ASSERT_EQ(f.Run({"remove", "3"}).status, 0);

  r = f.Run({"remove", "1"});
  ASSERT_EQ(r.status, 0) << r.out;
  t = Dump(f)["dataFileTable"];
  EXPECT_EQ(t["count"], 1);
  EXPECT_EQ(t["entries"][1]["legend"], "Run two");
  EXPECT_EQ(t["entries"][2]["path"], "");
}

TEST(TableCommandsTest, AChangeWithoutAStateSaysItIsNotKept) {
  KxhostFolder f("nostate");
  std::ofstream(f.file("ONE.DAT")) << "1 2\n2 4\n";
  const std::string kxhost = kxtest::ShellQuoted(std::string(KX_BINARY_DIR) + "/kxhost");
  const std::string drive = " --drive " + kxtest::ShellQuoted("A=" + f.drive().string()) + " ";
  for (const char* command : {"add ONE.DAT", "remove 1", "set hostInfo.textMode=1"}) {
    const KxResult r = kxtest::Sh(kxhost + drive + command);
    const std::string name = std::string(command).substr(0, std::string(command).find(' '));
    EXPECT_NE(r.out.find("kxhost: " + name + ": no --state, so the change is not kept\n"), std::string::npos)
        << command << ": " << r.out;
  }
  // With a state, and for what shows its work by itself, nothing is said.
  EXPECT_EQ(f.Run({"add", "ONE.DAT"}).out, "entry 1: A:\\ONE.DAT\n");
  EXPECT_EQ(kxtest::Sh(kxhost + drive + "dump").out.find("no --state"), std::string::npos);
}

TEST(TableCommandsTest, BadInputIsOneLineStatus125AndChangesNothing) {
  KxhostFolder f("table_bad");
  std::ofstream(f.file("ONE.DAT")) << "1 2\n";
  fs::create_directories(f.file("RO"));
  f.CreateState();
  ASSERT_EQ(f.Run({"add", "ONE.DAT"}).status, 0);
  std::ofstream(f.file("OLD.PRM")) << "old";

  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"add", "NONE.DAT"}, "A:\\NONE.DAT: no such file"},
      {{"add", "Q:\\ONE.DAT"}, "Q: is no drive"},
      {{"add", "ONE.DAT", "--x", "100"}, "a column is 0..99"},
      {{"add", "ONE.DAT", "--y", "two"}, "--y is a number"},
      {{"add", "ONE.DAT", "--plot-kind", "36"}, "a plot kind is 0..35"},
      {{"add", "ONE.DAT", "--skip", "-1"}, "the lines to skip are 0 or more"},
      {{"add"}, "add needs"},
      {{"remove", "2"}, "remove: entry 2 is not in the table (1..1)"},
      {{"remove", "x"}, "the entry is a number"},
      {{"save", "Q:\\OUT.PRM"}, "Q: is no drive"},
      {{"save", "NOFOLDER/OUT.PRM"}, "A:\\NOFOLDER: no such folder"},
      {{"save", "A:\\RO\\OUT.PRM"}, "access denied"},
      {{"save", "OUT.TXT"}, ".PRM or .DPM"},
      {{"--fault", "disk-full=100", "save", "OLD.PRM"}, "cannot write A:\\OLD.PRM: No space left on device"},
      {{"--fault", "fail-open=A:\\ONE.DAT:5", "save", "OUT.DPM"}, "cannot read A:\\ONE.DAT"},
      {{"set", "dataFileTable.entries[22].path=X"}, "entries 1-20 are the data files, 0 is the template"},
  };
  fs::permissions(f.file("RO"), fs::perms::owner_read | fs::perms::owner_exec);
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = f.StateBytes();
    KxResult r = f.Run(c.args);
    EXPECT_EQ(r.status, 125) << c.args[0] << ": " << r.out;
    EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(f.StateBytes(), before) << r.out;
  }
  fs::permissions(f.file("RO"), fs::perms::owner_all);
  EXPECT_EQ(kxtest::ReadFile(f.file("OLD.PRM")), "old");
  EXPECT_FALSE(fs::exists(f.file("OUT.PRM")));
  EXPECT_FALSE(fs::exists(f.file("OUT.DPM")));
  EXPECT_FALSE(fs::exists(f.file("OLD.$$$")));

  // A full table says so.
  for (int k = 2; k <= 20; ++k) ASSERT_EQ(f.Run({"add", "ONE.DAT"}).status, 0);
  KxResult full = f.Run({"add", "ONE.DAT"});
  EXPECT_EQ(full.status, 125);
  EXPECT_NE(full.out.find("full (20 files)"), std::string::npos) << full.out;
}

TEST(TableCommandsTest, HostPathsAndDosPathsAreBothTakenAndAChangedNameIsSaid) {
  KxhostFolder f("hostpaths", "work");  // A: is work/, beside outside.dat
  fs::create_directories(f.file("data"));
  for (const fs::path& p : {f.file("data/line.dat"), f.file("long name.dat"), f.dir() / "outside.dat"}) {
    std::ofstream(p) << "1 2\n2 4\n";
  }
  const std::string a = f.drive().string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"add", a + "/data/line.dat"}, 0, "entry 1: A:\\DATA\\LINE.DAT\n"},
      {{"add", "data/line.dat"}, 0, "entry 2: A:\\DATA\\LINE.DAT\n"},
      {{"add", a + "/long name.dat"}, 0, "entry 3: A:\\LONGNA~1.DAT (the DOS name of " + a + "/long name.dat)\n"},
      {{"add", (f.dir() / "outside.dat").string()},
       125,
       "is outside every drive (A: " + a + "); --drive X=DIR makes a folder a drive"},
      {{"add", "../outside.dat"}, 125, "(" + (f.dir() / "outside.dat").string() + ") is outside every drive"},
      {{"add", "A:\\..\\OUTSIDE.DAT"}, 125, "\"..\" above the root of its drive"},
      {{"add", a + "/data"}, 125, "is a folder (A:\\DATA), not a file"},
      {{"save", "long name.prm"}, 0, "saved A:\\LONGNAME.PRM (the DOS name of long name.prm)\n"},
      {{"save", "results_final.prm"}, 0, "saved A:\\RESULTS_.PRM (the DOS name of results_final.prm)\n"},
      {{"save", a + "/data/new.dpm"}, 0, "saved A:\\DATA\\NEW.DPM\n"},
      {{"save", "data"}, 125, "save: a parameter file ends in .PRM or .DPM, not \"data\""},
  };
  for (const Case& c : cases) {
    const KxResult r = f.Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args[1] << ": " << r.out;
  }
  EXPECT_TRUE(fs::exists(f.file("LONGNAME.PRM")));
  EXPECT_TRUE(fs::exists(f.file("RESULTS_.PRM")));
  EXPECT_TRUE(fs::exists(f.file("data/NEW.DPM")));
  EXPECT_EQ(Dump(f)["dataFileTable"]["count"], 3);
}

TEST(TableCommandsTest, RemoveAndSaveSayWhatTheyDid) {
  KxhostFolder f("table_say");
  std::ofstream(f.file("ONE.DAT")) << "1 2\n2 4\n3 6\n";
  ASSERT_EQ(f.Run({"add", "ONE.DAT"}).status, 0);
  EXPECT_EQ(f.Run({"save", "A.PRM"}).out, "saved A:\\A.PRM\n");
  // A fit made is not in a 5.3 file: the save says so.
  ASSERT_EQ(f.Run({"fit", "1", "poly1"}).status, 0);
  EXPECT_EQ(f.Run({"save", "B.DPM"}).out, "saved A:\\B.DPM, without the fit result (5.3 files hold none)\n");
  EXPECT_EQ(f.Run({"remove", "1"}).out, "removed entry 1: A:\\ONE.DAT\n");
}

TEST(TableCommandsTest, BatchLinesSaveAndAFreshHostLoadsTheDpmThroughPrmconv) {
  KxhostFolder f("table_batch", "drive");
  std::ofstream(f.file("ONE.DAT"), std::ios::binary) << "1 2\r\n2 4\r\n3 9\r\n";
  std::ofstream(f.dir() / "batch.txt") << "add ONE.DAT --legend \"my data\" --plot-kind 2\n"
                                          "set dataFileTable.entries[1].yExpression=%02*2\n"
                                          "set axisTable[0].axisByte24=1\n"
                                          "save A:\\KEEP.DPM\n"
                                          "save KEEP.PRM\n";
  KxResult r = f.Run({"batch", (f.dir() / "batch.txt").string()});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(fs::exists(f.file("KEEP.DPM")));
  const nlohmann::json saved = Dump(f);

  // An empty folder with the DPM alone, and a fresh state.
  KxhostFolder g("table_load", "drive");
  fs::copy_file(f.file("KEEP.DPM"), g.file("KEEP.DPM"));
  r = g.Run({"run", "prmconv", "--keys", "KEEP.DPM<CR>y"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(kxtest::ReadFile(g.file("ONE.DAT")), kxtest::ReadFile(f.file("ONE.DAT")));
  const nlohmann::json loaded = Dump(g);
  const nlohmann::json& a = saved["dataFileTable"]["entries"][1];
  const nlohmann::json& b = loaded["dataFileTable"]["entries"][1];
  EXPECT_EQ(loaded["dataFileTable"]["count"], 1);
  for (const char* field :
       {"path", "xColumn", "yColumn", "plotType", "yExpression", "entryStepLines", "entryFinalLine"}) {
    EXPECT_EQ(a[field], b[field]) << field;
  }
  EXPECT_EQ(b["legend"], "");  // a parameter file carries no legend
  EXPECT_EQ(saved["axisTable"], loaded["axisTable"]);
  EXPECT_EQ(saved["legendStringTable"], loaded["legendStringTable"]);
  EXPECT_EQ(saved["fitResult"]["userFunction"], loaded["fitResult"]["userFunction"]);
}

TEST(TableCommandsTest, OldParameterFilesAreSavedAsVersion53) {
  KxhostFolder f("table_old");
  for (const char* name : {"SAMPLE50.PRM", "SINE.DAT"}) {
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "samples" / name, f.file(name));
  }
  std::ofstream(f.dir() / "batch.txt") << "run prmconv SAMPLE50.PRM<CR>y\nsave SAMPLE53.PRM\n";
  KxResult r = f.Run({"batch", (f.dir() / "batch.txt").string()});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string saved = kxtest::ReadFile(f.file("SAMPLE53.PRM"));
  EXPECT_EQ(saved.substr(0, saved.find('\r')), " Kurvex ver. 5.3  PRM file");
}

}  // namespace
