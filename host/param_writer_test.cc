#include "host/param_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "addinrt/file_names.h"
#include "host/param_layout.h"
#include "prmconv/load_version50.h"
#include "prmconv/load_version5x.h"
#include "prmconv/loader_test_support.h"
#include "testing/file_text.h"
#include "util/number_syntax.h"
#include "util/safe_file.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using addinrt::DataFileEntryView;
using param_format::HostTables;

TEST(RealTextTest, HardDoublesReadBackToTheSameBytes) {
  const double cases[] = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.1,
      1.0 / 3,
      M_PI,
      1e23,
      9.999999999999999e22,
      1e-5,
      5e-324,
      -5e-324,
      2.2250738585072009e-308,
      DBL_MIN,
      DBL_MAX,
      -DBL_MAX,
      std::nextafter(1.0, 2.0),
      std::nextafter(1e16, 0.0),
      9007199254740993.0,
      123456789012345678.0,
      1e300,
      1e-300,
      std::nextafter(10.0, 0.0),
      std::nextafter(100.0, 1000.0),
      0.30000000000000004,
  };
  for (double v : cases) {
    const std::string text = RealText(v);
    const std::optional<double> back = util::ReadReal(text, util::NumberDialect::kTextFile);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(v)) << text;
  }
}

TEST(CarriedFileTest, RefusesWhatTheReaderWouldNotGiveBack) {
  EXPECT_EQ(*CarriedFile("A.DAT", "1995-06-01 12:00:00", "1 2\r\n"),
            "[A.DAT] 1995-06-01 12:00:00\r\n1 2\r\n\r\n[EOF]\r\n");
  EXPECT_TRUE(CarriedFile("A.DAT", "s", "").ok());
  EXPECT_TRUE(CarriedFile("A.DAT", "s", "[EOF]\r\n").ok());  // a marker needs its CR LF before it
  for (std::string_view bad : {std::string_view("1\x1A"
                                                "2"),
                               std::string_view("1\r\n[EOF]\r\n2"), std::string_view("1\r\n[EOF]")}) {
    EXPECT_FALSE(CarriedFile("A.DAT", "s", bad).ok()) << bad;
  }
  EXPECT_EQ(StampText(pc98::PackDosDate(1995, 6, 1), pc98::PackDosTime(12, 0, 58)), "1995-06-01 12:00:58");
}

// Two hosts in one machine: the one that saves and a fresh one that loads.
class RoundTripTest : public prmconv::test_support::LoaderTest {
 protected:
  static constexpr uint16_t kFreshSegment = 0x5000;

  RoundTripTest() { fresh_.SetSegment(kFreshSegment); }

  HostTables Fresh() {
    machine_.memory().Fill({kFreshSegment, 0}, 0x10000, kUntouched);
    HostTables h = HostTables::In(machine_.memory(), fresh_);
    h.info.set_signature(" Kurvex ");
    h.info.set_version("ver. 5.3");
    h.info.set_prmTag("PRM file");
    h.info.set_dpmTag("DPM file");
    h.info.set_workDirectory("A:\\WORK\\");
    return h;
  }
  bool Load(const HostTables& into, std::string_view path) {
    return prmconv::LoadVersion5x(prmconv::LoadContext{machine_, into, frame_}, path);
  }

  addinrt::HostArea fresh_;
  void Save(std::string_view path) {
    util::Status s = SaveParamFile(machine_, host(), path);
    ASSERT_TRUE(s.ok()) << s.message();
  }

  // Every field the layout carries holds the same in both hosts (the
  // paths of a DPM aside: they point into the work directory).
  static void ExpectSameFields(const HostTables& a, const HostTables& b, bool dpm, const std::string& what) {
    const util::Status same = SameCarriedFields(a, b, dpm, "A:\\WORK\\");
    EXPECT_TRUE(same.ok()) << what << ": " << same.message();
  }

  // Random values in every field the layout carries; texts in the middle
  // of a line are full, as every text the reader takes from there is.
  void FillRandom(std::mt19937_64& rng, int files) {
    const HostTables h = host();
    h.dataFiles.set_count(static_cast<int16_t>(files));
    for (const LayoutLine& line : FileLines(files)) {
      for (size_t i = 0; i < line.size(); ++i) {
        const LayoutItem& item = line[i];
        const addinrt::MemoryView rec = ItemRecord(h, item.table, item.record);
        switch (item.kind) {
          case ItemKind::kWord: rec.SetU16(item.offset, static_cast<uint16_t>(rng())); break;
          case ItemKind::kByte: rec.SetU8(item.offset, static_cast<uint8_t>(rng())); break;
          case ItemKind::kLong: rec.SetI32(item.offset, static_cast<int32_t>(rng())); break;
          case ItemKind::kReal: {
            double v;
            do {
              v = std::bit_cast<double>(rng());
            } while (!std::isfinite(v));
            if (rng() % 8 == 0) v = std::ldexp(static_cast<double>(rng() % 1000), -1074);  // subnormal
            rec.SetReal(item.offset, v);
            break;
          }
          case ItemKind::kText: {
            const bool last = i + 1 == line.size();
            size_t n = last ? rng() % (item.width + 1) : item.width;
            std::string s;
            while (s.size() < n) {
              const char c = static_cast<char>(rng());
              if (c != '\r' && c != '\x1A') s += c;
            }
            rec.SetText(item.offset, item.width, s);
            break;
          }
        }
      }
    }
    // The files a PRM names must be there; two entries may share one.
    for (int k = 1; k <= files; ++k) {
      const std::string name = "D" + std::to_string(rng() % 7) + ".DAT";
      std::ofstream(dir_ / name, std::ios::binary) << "1 " << name << "\r\n2 3\r\n";
      h.dataFiles.entry(k).set_path("A:\\" + name);
    }
  }
};

TEST_F(RoundTripTest, GeneratedStatesComeBackInEveryCarriedField) {
  for (int seed = 1; seed <= 12; ++seed) {
    std::mt19937_64 rng(static_cast<uint64_t>(seed));
    ResetTables();
    FillRandom(rng, seed == 1 ? 0 : seed == 2 ? 20 : static_cast<int>(rng() % 21));
    for (const char* file : {"OUT.PRM", "OUT.DPM"}) {
      const bool dpm = std::string_view(file).ends_with("DPM");
      Save(file);
      const HostTables fresh = Fresh();
      ASSERT_TRUE(Load(fresh, file));
      ExpectSameFields(host(), fresh, dpm, "seed " + std::to_string(seed) + " " + file);
      // And written again, the same bytes.
      const std::string first = kxtest::ReadFile(dir_ / file);
      ASSERT_TRUE(SaveParamFile(machine_, fresh, "AGAIN.PRM").ok());
      if (!dpm) {
        EXPECT_EQ(kxtest::ReadFile(dir_ / "AGAIN.PRM"), first) << seed;
      }
      fs::remove_all(dir_ / "WORK");
      fs::create_directories(dir_ / "WORK");
    }
  }
  EXPECT_TRUE(frame_.shown.empty()) << frame_.shown.front();
}

TEST_F(RoundTripTest, SamplesSavedAndLoadedGiveTheSameTables) {
  for (const char* sample : {"SAMPLE53.PRM", "SAMPLE53.DPM", "SAMPLE50.PRM"}) {
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "samples" / sample, dir_ / sample, fs::copy_options::overwrite_existing);
  }
  for (const char* data : {"SINE.DAT", "NOISE.DAT"}) {
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "samples" / data, dir_ / data, fs::copy_options::overwrite_existing);
  }
  const prmconv::LoadContext ctx{machine_, host(), frame_};
  for (const char* sample : {"SAMPLE53.PRM", "SAMPLE53.DPM", "SAMPLE50.PRM"}) {
    const std::string name = sample;
    const bool dpm = name.ends_with(".DPM");
    ResetTables();
    ASSERT_TRUE(prmconv::LoadVersion50(ctx, sample) || prmconv::LoadVersion5x(ctx, sample));
    const std::string out = dpm ? "OUT.DPM" : "OUT.PRM";
    Save(out);
    const HostTables fresh = Fresh();
    fs::remove_all(dir_ / "WORK");
    fs::create_directories(dir_ / "WORK");
    ASSERT_TRUE(Load(fresh, out));
    ExpectSameFields(host(), fresh, dpm, name);
    if (dpm) {
      // The DPM is written as it was made, carried file and stamp too.
      EXPECT_EQ(kxtest::ReadFile(dir_ / out), kxtest::ReadFile(dir_ / sample));
    }
  }
  EXPECT_TRUE(frame_.shown.empty()) << frame_.shown.front();
}

TEST_F(RoundTripTest, DpmRecreatesItsFilesWithTheirStampsInAnEmptyFolder) {
  std::ofstream(dir_ / "A.DAT", std::ios::binary) << "1 2\r\n3 4";  // no line end at the end
  std::ofstream(dir_ / "B.DAT", std::ios::binary) << "5 6\r\n\r\n";
  ASSERT_EQ(machine_.files().SetFileTime("A:\\A.DAT", pc98::PackDosDate(2001, 2, 3), pc98::PackDosTime(4, 5, 6)), 0);
  ResetTables();
  FillRandom(*std::make_unique<std::mt19937_64>(7), 0);
  const HostTables h = host();
  h.dataFiles.set_count(3);
  for (int k = 1; k <= 3; ++k) h.dataFiles.entry(k).set_path(k == 2 ? "A:\\B.DAT" : "A:\\A.DAT");
  Save("OUT.DPM");
  const HostTables fresh = Fresh();
  ASSERT_TRUE(Load(fresh, "OUT.DPM"));
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "A.DAT"), "1 2\r\n3 4");
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "B.DAT"), "5 6\r\n\r\n");
  uint16_t date = 0, time = 0;
  machine_.files().GetFileTime("A:\\WORK\\A.DAT", date, time);
  EXPECT_EQ(StampText(date, time), "2001-02-03 04:05:06");
  EXPECT_EQ(fresh.dataFiles.count(), 3);
  EXPECT_EQ(fresh.dataFiles.entry(2).path(), "A:\\WORK\\B.DAT");
}

TEST_F(RoundTripTest, ShortTextInTheMiddleOfALineComesBackPadded) {
  ResetTables();
  FillRandom(*std::make_unique<std::mt19937_64>(3), 0);
  const HostTables h = host();
  h.block2.SetText(addinrt::settings::Block2Text4(0), 4, "ab");
  h.block2.SetText(addinrt::settings::Block2Text4(1), 4, "");
  h.block2.SetText(addinrt::settings::Block2Text4(2), 4, "c");
  h.block2.SetText(addinrt::settings::Block2Text4(3), 4, "");
  Save("OUT.PRM");
  const HostTables fresh = Fresh();
  ASSERT_TRUE(Load(fresh, "OUT.PRM"));
  EXPECT_EQ(fresh.block2.Text(addinrt::settings::Block2Text4(0), 4), "ab  ");
  EXPECT_EQ(fresh.block2.Text(addinrt::settings::Block2Text4(1), 4), "    ");
  EXPECT_EQ(fresh.block2.Text(addinrt::settings::Block2Text4(2), 4), "c");
  EXPECT_EQ(fresh.block2.Text(addinrt::settings::Block2Text4(3), 4), "");
}

TEST_F(RoundTripTest, ASaveThatCannotBeMadeChangesNothing) {
  std::ofstream(dir_ / "A.DAT", std::ios::binary) << "1 2\r\n";
  std::ofstream(dir_ / "Z.DAT", std::ios::binary) << "1 2\x1A";
  std::ofstream(dir_ / "OLD.DPM", std::ios::binary) << "old";
  std::ofstream(dir_ / "OLD.PRM", std::ios::binary) << "old";
  fs::create_directories(dir_ / "RO");
  fs::permissions(dir_ / "RO", fs::perms::owner_read | fs::perms::owner_exec);
  ResetTables();
  FillRandom(*std::make_unique<std::mt19937_64>(5), 0);
  const HostTables h = host();
  h.dataFiles.set_count(1);
  h.dataFiles.entry(1).set_path("A:\\A.DAT");

  // A folder of 71 bytes: DOS cuts what follows it at "\\OLD.PRM".
  std::string folder = "A:";
  std::string hostFolder;
  while (folder.size() + 9 < 71) {
    folder += "\\FFFFFFFF";
    hostFolder += "FFFFFFFF/";
  }
  hostFolder += std::string(71 - folder.size() - 1, 'G');
  folder += "\\" + std::string(71 - folder.size() - 1, 'G');
  ASSERT_EQ(folder.size(), 71u);
  fs::create_directories(dir_ / hostFolder);
  std::ofstream(dir_ / hostFolder / "OLD.PRM", std::ios::binary) << "old";
  const std::string kLong = folder + "\\OLD.PRMDPM", kCut = folder + "\\OLD.PRM\\NEW.DPM";
  struct Case {
    const char* what;
    const char* target;
    std::function<void()> arrange;
    const char* says;
  };
  const Case cases[] = {
      {"a missing data file", "OLD.DPM", [&] { h.dataFiles.entry(1).set_path("A:\\NONE.DAT"); }, "NONE.DAT"},
      {"a ^Z in a data file", "OLD.DPM", [&] { h.dataFiles.entry(1).set_path("A:\\Z.DAT"); }, "^Z"},
      // A sparse file: a byte over the limit costs no disk.
      {"a data file over the limit", "OLD.DPM",
       [&] {
         h.dataFiles.entry(1).set_path("A:\\BIG.DAT");
         std::ofstream(dir_ / "BIG.DAT").close();
         fs::resize_file(dir_ / "BIG.DAT", kCarriedFileLimit + 1);
       },
       "cannot save A:\\OLD.DPM: the data file A:\\BIG.DAT is longer than 64 MiB"},
      {"two files of one name", "OLD.DPM",
       [&] {
         h.dataFiles.set_count(2);
         h.dataFiles.entry(2).set_path("A:\\WORK\\A.DAT");
         std::ofstream(dir_ / "WORK" / "A.DAT") << "x";
       },
       "one name"},
      {"a name the reader cuts", "OLD.DPM", [&] { h.dataFiles.entry(1).set_path("A:\\A]B.DAT"); }, "that name"},
      {"a NaN", "OLD.PRM", [&] { h.axes.record(2).set_axisReal8(std::nan("")); }, "axisTable[2]+8"},
      {"a CR in a text", "OLD.PRM", [&] { h.legends.entry(3).set_stringText("a\rb"); },
       "legendStringTable.entries[3]+6"},
      {"a full disk", "OLD.PRM", [&] { machine_.files().faults().DiskFullAfter(10); }, "No space left on device"},
      {"a DPM whose tag is the PRM's", "OLD.DPM", [&] { h.info.set_dpmTag(h.info.prmTag()); }, "read back as a PRM"},
      {"a tag holding a CR", "OLD.PRM", [&] { h.info.set_prmTag("P\rX"); }, "hostInfo.signature or hostInfo.prmTag"},
      {"a DPM name DOS makes a PRM of", "OLD.PRM.DPM", [] {},
       "DOS would write \"OLD.PRM.DPM\" as A:\\OLD.PRM: not a .DPM file"},
      {"a PRM name DOS makes a DPM of", "OLD.DPM.PRM", [] {}, "as A:\\OLD.DPM: not a .PRM file"},
      {"a read-only folder", "A:\\RO\\NEW.PRM", [] {}, "access denied"},
      {"a drive that is not there", "Q:\\NEW.PRM", [] {}, "path not found"},
      {"a folder that is not there", "A:\\NO\\NEW.PRM", [] {}, "path not found"},
      {"another extension", "NEW.TXT", [] {}, ".PRM or .DPM"},
      {"an extension DOS cuts to .PRM", "OLD.PRMDPM", [] {}, ".PRM or .DPM, not \"OLD.PRMDPM\""},
      // DOS keeps 79 bytes of each: A:\...\OLD.PRM.
      {"a long path DOS cuts to .PRM", kLong.c_str(), [] {}, ".PRM or .DPM, not"},
      {"a path DOS cuts into another name", kCut.c_str(), [] {},
       "longer than the 79 bytes of a DOS path: DOS would write A:\\FFFFFFFF"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = Segment();
    c.arrange();
    const std::vector<uint8_t> arranged = Segment();
    util::Status s = SaveParamFile(machine_, h, c.target);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_NE(s.message().find(c.says), std::string::npos) << c.what << ": " << s.message();
    EXPECT_EQ(Segment(), arranged) << c.what;
    EXPECT_EQ(kxtest::ReadFile(dir_ / "OLD.DPM"), "old") << c.what;
    EXPECT_EQ(kxtest::ReadFile(dir_ / "OLD.PRM"), "old") << c.what;
    EXPECT_EQ(kxtest::ReadFile(dir_ / hostFolder / "OLD.PRM"), "old") << c.what;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      EXPECT_NE(e.path().filename().string()[0], '.') << c.what << ": a work file is left";
    }
    EXPECT_FALSE(fs::exists(dir_ / "RO" / "NEW.PRM"));
    // Back as it was for the next case.
    machine_.memory().Write({kHostSegment, 0}, before.data(), before.size());
    machine_.files().faults().Clear();
    fs::remove(dir_ / "WORK" / "A.DAT");
  }
  fs::permissions(dir_ / "RO", fs::perms::owner_all);
}

TEST_F(RoundTripTest, NoFileNearTheTargetIsWrittenThroughAndAKilledSaveLeavesNothingToSee) {
  ResetTables();
  FillRandom(*std::make_unique<std::mt19937_64>(9), 0);
  // What a save killed before its rename leaves: a work file of a process
  // that is gone.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path left = util::WorkFilePath(dir_ / "OUT.DPM", gone, "0123456789abcdef");
  std::ofstream(left, std::ios::binary) << "half a DPM";
  // No DOS listing shows it: not PRMCONV's selector, not a search for hidden files.
  for (const char* pattern : {"A:\\*.*", "A:\\*.DPM", "A:\\*.TMP"}) {
    pc98::FindState found;
    pc98::FindEntry entry;
    for (int r = machine_.files().FindFirst(pattern, 0x37, found, entry); r == 0;
         r = machine_.files().FindNext(found, entry)) {
      EXPECT_EQ(entry.name.find("TMP"), std::string::npos) << pattern << " lists " << entry.name;
    }
  }
  // The names an earlier writer used, planted: a link to a victim and a
  // file of the user's own.
  std::ofstream(dir_ / "victim", std::ios::binary) << "victim";
  fs::create_symlink(dir_ / "victim", dir_ / "OUT.$$$");
  std::ofstream(dir_ / "F.$$$", std::ios::binary) << "mine";
  Save("OUT.DPM");
  Save("F.PRM");
  EXPECT_EQ(kxtest::ReadFile(dir_ / "victim"), "victim");
  EXPECT_EQ(kxtest::ReadFile(dir_ / "F.$$$"), "mine");
  EXPECT_TRUE(fs::is_symlink(dir_ / "OUT.$$$"));
  EXPECT_FALSE(fs::is_symlink(dir_ / "OUT.DPM"));
  EXPECT_FALSE(fs::exists(left)) << "the next save of the target removes it";
  const HostTables fresh = Fresh();
  ASSERT_TRUE(Load(fresh, "OUT.DPM"));
  ExpectSameFields(host(), fresh, true, "OUT.DPM");
}

}  // namespace
}  // namespace host
