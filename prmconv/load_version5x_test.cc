#include "prmconv/load_version5x.h"

#include <gtest/gtest.h>

#include <fstream>

#include "prmconv/load_version50.h"
#include "prmconv/loader_test_support.h"
#include "testing/file_text.h"

namespace prmconv {
namespace {

namespace fs = std::filesystem;

using addinrt::AxisRecordView;
using addinrt::DataFileEntryView;
using Shown = std::vector<std::string>;

class LoadVersion5xTest : public test_support::LoaderTest {
 protected:
  // A field of every table at its offset, as the fixtures write them.
  void ExpectSettings(int minor) {
    const HostTables h = host();
    const auto e = h.dataFiles.entry(1);
    EXPECT_EQ(e.xColumn(), 1);
    EXPECT_EQ(e.yColumn(), 2);
    EXPECT_EQ(e.xAxis(), 1);
    EXPECT_EQ(e.yAxis(), 0);
    EXPECT_EQ(e.plotType(), 11);
    EXPECT_EQ(e.I16(DataFileEntryView::kWord90), 91);
    EXPECT_EQ(e.I16(DataFileEntryView::kWord98), 99);
    EXPECT_EQ(e.entrySkipLines(), 100001);
    EXPECT_EQ(e.entryStepLines(), 101);
    EXPECT_EQ(e.entryFinalLine(), 200001);
    EXPECT_EQ(e.I16(DataFileEntryView::kWord104), 105);
    EXPECT_EQ(e.I32(DataFileEntryView::kLong106), -2);
    EXPECT_EQ(e.U8(DataFileEntryView::kByte148), 0);
    EXPECT_EQ(e.legend(), "");
    EXPECT_EQ(e.I16(DataFileEntryView::kWord149), 150);
    EXPECT_EQ(e.Real(DataFileEntryView::kReal151), 2.5);
    EXPECT_EQ(e.Real(DataFileEntryView::kReal159), -2.25e-3);
    EXPECT_EQ(e.xExpression(), "%01*1");
    EXPECT_EQ(e.yExpression(), "%02+1");
    EXPECT_EQ(h.dataFiles.entry(0).U8(0), kUntouched);

    if (minor == 1) {
      EXPECT_EQ(h.fit.U8(addinrt::FitResultView::kFitReal152), kUntouched);
      EXPECT_EQ(h.fit.U8(addinrt::FitResultView::kFitFunctions), kUntouched);
    } else {
      EXPECT_EQ(h.fit.fitReal152(), 152.5);
      EXPECT_EQ(h.fit.fitText160(), "ab c");
      EXPECT_EQ(h.fit.fitParameter(6), 3.25);
      EXPECT_EQ(h.fit.fitFunction(7), "F7(X)=X*7");
    }

    EXPECT_EQ(h.block2.I16(15), 208);
    EXPECT_EQ(h.block2.Text(17, 4), " 1  ");
    EXPECT_EQ(h.block2.Text(32, 4), "wxyz");
    EXPECT_EQ(h.block2.Text(37, 20), "FIELD-A0            ");
    EXPECT_EQ(h.block2.Text(163, 20), "FIELD-A6            ");
    EXPECT_EQ(h.block2.Text(310, 20), "FIELD-B6");
    EXPECT_EQ(h.block2.Text(331, 255), "BLOCK2 TEXT 331");
    if (minor == 1) {
      EXPECT_EQ(h.block2.U8(587), kUntouched);
    } else {
      EXPECT_EQ(h.block2.Text(587, 255), "BLOCK2 TEXT 587");
    }

    EXPECT_EQ(h.table8.I16(0), 8);
    EXPECT_EQ(h.Table8Record(20).I16(0), 20);
    EXPECT_EQ(h.Table8Record(20).I32(2), 70020);
    EXPECT_EQ(h.Table8Record(20).Real(6), 10.0);
    EXPECT_EQ(h.Table8Record(20).Real(14), -5.0);
    EXPECT_EQ(h.Table8Record(0).U8(0), kUntouched);

    EXPECT_EQ(h.table9.I16(0), 9);
    const auto t9 = h.Table9Record(1);
    EXPECT_EQ(t9.I16(0), 901);
    EXPECT_EQ(t9.Real(2), 1.125);
    EXPECT_EQ(t9.Real(18), 1.25);
    EXPECT_EQ(t9.Real(10), 1.375);
    EXPECT_EQ(t9.Real(26), 1.5);

    if (minor == 3) {
      EXPECT_EQ(h.table10.I16(0), 10);
      EXPECT_EQ(h.Table10Record(20).I32(2), 80020);
    } else {
      EXPECT_EQ(h.table10.U8(0), kUntouched);
      EXPECT_EQ(h.Table10Record(20).U8(2), kUntouched);
    }

    EXPECT_EQ(h.Table12Record(5).Text(4, 255), "TEXT12-5 %01C02");
    EXPECT_EQ(h.Table12Record(5).I16(0), 125);
    EXPECT_EQ(h.Table12Record(5).I16(2), 135);

    EXPECT_EQ(h.legends.entry(20).stringText(), "LEGEND 20");
    EXPECT_EQ(h.legends.entry(20).stringWord4(), 60);

    const auto t14 = h.Table14Record(1);
    EXPECT_EQ(t14.I16(12), 4);
    EXPECT_EQ(t14.I16(8), 5);
    EXPECT_EQ(t14.I16(14), 7);
    EXPECT_EQ(t14.U8(16), 301 & 0xFF);
    EXPECT_EQ(h.Table14Record(21).U8(0), kUntouched);

    EXPECT_EQ(h.Table15Record(2).I16(18), 209);
    EXPECT_EQ(h.Table15Record(2).I16(38), 259);
    EXPECT_EQ(h.Table15Record(2).I16(52), 286);

    const AxisRecordView a = h.axes.record(3);
    EXPECT_EQ(a.axisReal0(), 3.5);
    EXPECT_EQ(a.axisReal16(), 5.5);
    EXPECT_EQ(a.U8(AxisRecordView::kByte24), 1);
    EXPECT_EQ(a.U8(AxisRecordView::kByte25), 0);
    EXPECT_EQ(a.U8(AxisRecordView::kByte26), 1);  // the low byte of 257
    EXPECT_EQ(a.axisLog(), 1);
    EXPECT_EQ(a.text(11), "A311");
    EXPECT_EQ(a.I16(101), 926);
    EXPECT_EQ(a.I16(111), 1064);
    EXPECT_EQ(a.I16(121), 1164);
    EXPECT_EQ(a.I16(131), 1264);
    EXPECT_EQ(a.I16(137), 1362);

    EXPECT_EQ(h.Table11Record(9).Text(0, 79), "FILE11-9.DAT");
    EXPECT_EQ(h.Table11Record(9).I16(84), 27);
    EXPECT_EQ(h.Table11Record(10).U8(0), kUntouched);
  }
};

TEST_F(LoadVersion5xTest, PrmOfEachVersion) {
  for (int minor : {1, 2, 3}) {
    SCOPED_TRACE(minor);
    const std::string name = "PRM5" + std::to_string(minor) + ".PRM";
    Copy({name.c_str(), "ONE.DAT", "TWO.DAT"});
    frame_.shown.clear();
    ResetTables();

    ASSERT_TRUE(LoadVersion5x(context(), name));
    EXPECT_EQ(frame_.shown, (Shown{"Error: File (MISSING.DAT) not found"}));
    const auto files = host().dataFiles;
    // The second file is missing: the third record takes its place.
    EXPECT_EQ(files.count(), 2);
    EXPECT_EQ(files.entry(1).path(), "A:\\ONE.DAT");
    EXPECT_EQ(files.entry(2).path(), "A:\\TWO.DAT");
    EXPECT_EQ(files.entry(2).xColumn(), 3);
    EXPECT_EQ(files.entry(3).U8(0), kUntouched);
    ExpectSettings(minor);
  }
}

TEST_F(LoadVersion5xTest, DpmOfEachVersionExtractsItsFiles) {
  for (int minor : {1, 2, 3}) {
    SCOPED_TRACE(minor);
    const std::string name = "DPM5" + std::to_string(minor) + ".DPM";
    Copy({name.c_str()});
    fs::remove_all(dir_ / "WORK");
    fs::create_directories(dir_ / "WORK");
    frame_.shown.clear();

    ASSERT_TRUE(LoadVersion5x(context(), name));
    EXPECT_EQ(frame_.shown, (Shown{}));
    const auto files = host().dataFiles;
    EXPECT_EQ(files.count(), 2);
    EXPECT_EQ(files.entry(1).path(), "A:\\WORK\\ONE.DAT");
    EXPECT_EQ(files.entry(2).path(), "A:\\WORK\\TWO.DAT");
    ExpectSettings(minor);

    EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "ONE.DAT"), "1 2\r\n3 4\r\n");
    EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "TWO.DAT"), "0.5 0.25\r\n1.5 2.25");
    uint16_t date = 0, time = 0;
    ASSERT_EQ(machine_.files().GetFileTime("A:\\WORK\\TWO.DAT", date, time), 0);
    if (minor == 1) {
      EXPECT_NE(date, pc98::PackDosDate(2001, 12, 31));
    } else {
      EXPECT_EQ(date, pc98::PackDosDate(2001, 12, 31));
      EXPECT_EQ(time, pc98::PackDosTime(23, 59, 58));
      ASSERT_EQ(machine_.files().GetFileTime("A:\\WORK\\ONE.DAT", date, time), 0);
      EXPECT_EQ(date, pc98::PackDosDate(1995, 3, 12));
      EXPECT_EQ(time, pc98::PackDosTime(10, 20, 30));
    }
  }
}

TEST_F(LoadVersion5xTest, AsksBeforeOverwriting) {
  Copy({"DPM53.DPM"});
  std::ofstream(dir_ / "WORK" / "ONE.DAT", std::ios::binary) << "old";
  std::ofstream(dir_ / "WORK" / "TWO.DAT", std::ios::binary) << "old";
  frame_.answers = {'N', 'y'};

  ASSERT_TRUE(LoadVersion5x(context(), "DPM53.DPM"));
  EXPECT_EQ(frame_.shown, (Shown{"File(A:\\WORK\\ONE.DAT) exist. Overwrite Ok? (Y/N)",
                                 "File(A:\\WORK\\TWO.DAT) exist. Overwrite Ok? (Y/N)"}));
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "ONE.DAT"), "old");
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "TWO.DAT"), "0.5 0.25\r\n1.5 2.25");
}

TEST_F(LoadVersion5xTest, RefusesACarriedNameThatLeavesTheWorkDirectory) {
  Copy({"UNSAFE.DPM"});
  ASSERT_TRUE(LoadVersion5x(context(), "UNSAFE.DPM"));
  EXPECT_EQ(frame_.shown, (Shown{"Error: Unsafe file name (..\\EVIL.DAT)"}));
  EXPECT_FALSE(fs::exists(dir_ / "EVIL.DAT"));
  // The files around it, and a "[" line without "]", stay in step.
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "ONE.DAT"), "1 2\r\n3 4\r\n");
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "TWO.DAT"), "0.5 0.25\r\n1.5 2.25");
  EXPECT_FALSE(fs::exists(dir_ / "WORK" / "NOT A HEADER"));
}

TEST_F(LoadVersion5xTest, ACarriedFileThatCannotBeCreatedIsReportedAndSkipped) {
  Copy({"DPM53.DPM"});
  machine_.files().faults().FailOpen("A:\\WORK\\ONE.DAT", pc98::kDosAccessDenied);
  ASSERT_TRUE(LoadVersion5x(context(), "DPM53.DPM"));
  EXPECT_EQ(frame_.shown, (Shown{"I/O error 5"}));
  EXPECT_FALSE(fs::exists(dir_ / "WORK" / "ONE.DAT"));
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "TWO.DAT"), "0.5 0.25\r\n1.5 2.25");
}

TEST_F(LoadVersion5xTest, AFullDiskIsReportedForEachFileAndReadingGoesOn) {
  Copy({"DPM52.DPM"});
  machine_.files().faults().DiskFullAfter(4);
  ASSERT_TRUE(LoadVersion5x(context(), "DPM52.DPM"));
  EXPECT_EQ(frame_.shown, (Shown{"I/O error 101", "I/O error 101"}));
  EXPECT_EQ(kxtest::ReadFile(dir_ / "WORK" / "ONE.DAT"), "");
  ExpectSettings(2);
}

TEST_F(LoadVersion5xTest, MoreThanTwentyFilesStayInTheTable) {
  Copy({"MANY.PRM", "ONE.DAT"});
  ASSERT_TRUE(LoadVersion5x(context(), "MANY.PRM"));
  const auto files = host().dataFiles;
  EXPECT_EQ(files.count(), 20);
  EXPECT_EQ(files.entry(20).path(), "A:\\ONE.DAT");
  EXPECT_EQ(files.entry(20).xColumn(), 20);
  EXPECT_EQ(files.entry(21).U8(0), kUntouched);
  EXPECT_EQ(files.entry(21).U8(DataFileEntryView::kSize - 1), kUntouched);
  // The records past the table were read, so the rest is in step.
  ExpectSettings(3);
}

TEST_F(LoadVersion5xTest, AReadErrorKeepsWhatCameBefore) {
  Copy({"BADNUM.PRM", "ONE.DAT"});
  ASSERT_TRUE(LoadVersion5x(context(), "BADNUM.PRM"));
  EXPECT_EQ(frame_.shown, (Shown{"I/O error 106"}));
  const HostTables h = host();
  EXPECT_EQ(h.dataFiles.count(), 1);
  EXPECT_EQ(h.dataFiles.entry(1).path(), "A:\\ONE.DAT");
  EXPECT_EQ(h.table8.I16(0), 8);
  EXPECT_EQ(h.Table9Record(2).I16(0), 902);
  EXPECT_EQ(h.Table9Record(2).Real(26), 2.5);
  EXPECT_EQ(h.Table9Record(3).U8(0), kUntouched);
  EXPECT_EQ(h.Table12Record(0).U8(4), kUntouched);
  EXPECT_EQ(h.Table11Record(0).U8(0), kUntouched);
}

// The 5.1 fit lines open with a number: blank lines before it are passed
// over as before any number, and a word in its place is a read error.
TEST_F(LoadVersion5xTest, TheNumberOpeningTheFitLinesOfA51File) {
  Copy({"BLANK51.PRM", "ONE.DAT"});
  ASSERT_TRUE(LoadVersion5x(context(), "BLANK51.PRM"));
  EXPECT_EQ(frame_.shown, (Shown{}));
  ExpectSettings(1);

  Copy({"WORD51.PRM"});
  frame_.shown.clear();
  ResetTables();
  ASSERT_TRUE(LoadVersion5x(context(), "WORD51.PRM"));
  EXPECT_EQ(frame_.shown, (Shown{"I/O error 106"}));
  const HostTables h = host();
  EXPECT_EQ(h.dataFiles.count(), 1);
  EXPECT_EQ(h.dataFiles.entry(1).yExpression(), "%02+1");
  EXPECT_EQ(h.block2.U8(1), kUntouched);
  EXPECT_EQ(h.Table11Record(9).U8(0), kUntouched);
}

TEST_F(LoadVersion5xTest, ACountPastTheEndOfTheFileReportsOnlyTheRecordsThere) {
  // A broken count must not ask the user about thousands of records that
  // are not in the file.
  const std::string record50 = "X.DAT\r\n1 2 3 4 5 6 7\r\n1 1 2 3\r\n1 1 2 3\r\n1 0 0\r\n0 1 2\r\nX\r\nY\r\n";
  std::ofstream(dir_ / "SHORT53.PRM", std::ios::binary) << " Kurvex ver. 5.3  PRM file\r\n5000\r\nMISSING.DAT\r\n";
  std::ofstream(dir_ / "SHORT50.PRM", std::ios::binary)
      << " Kurvex  ver 5.0  PRM file\r\n\r\n5000\r\n" + record50 + "MISSING.DAT\r\n";
  for (const char* name : {"SHORT53.PRM", "SHORT50.PRM"}) {
    SCOPED_TRACE(name);
    frame_.shown.clear();
    ASSERT_TRUE(LoadVersion50(context(), name) || LoadVersion5x(context(), name));
    EXPECT_EQ(frame_.shown, (Shown{"Error: File (MISSING.DAT) not found"}));
    EXPECT_EQ(host().dataFiles.count(), 0);
  }
}

TEST_F(LoadVersion5xTest, AFileEndingInsideALineLeavesTheMissingFieldsAlone) {
  // The last line holds three of eight words, then its line end (or a ^Z).
  for (const char* end : {"\r\n", "  \r\n\x1A"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    ResetTables();
    std::ofstream(dir_ / "END.PRM", std::ios::binary)
        << " Kurvex  ver 5.1  PRM file\r\n0\r\n7\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n201 202 203" << end;
    ASSERT_TRUE(LoadVersion5x(context(), "END.PRM"));
    const auto b = host().block2;
    EXPECT_EQ(b.I16(5), 203);
    EXPECT_EQ(b.U8(7), kUntouched);
    EXPECT_EQ(b.U8(15), kUntouched);
  }
}

TEST_F(LoadVersion5xTest, AnUnknownHeaderChangesNothing) {
  Copy({"ODD.PRM", "PRM50.PRM"});
  const auto before = Segment();
  EXPECT_FALSE(LoadVersion50(context(), "ODD.PRM"));
  EXPECT_FALSE(LoadVersion5x(context(), "ODD.PRM"));
  // A 5.0 file is not one of these versions either.
  EXPECT_FALSE(LoadVersion5x(context(), "PRM50.PRM"));
  EXPECT_EQ(Segment(), before);
  EXPECT_EQ(frame_.shown, (Shown{}));
}

// The demo's samples load without a message from a folder that holds them.
TEST_F(LoadVersion5xTest, TheSamplesLoadCleanly) {
  for (const auto& f : fs::directory_iterator(fs::path(KX_SOURCE_DIR) / "samples")) {
    fs::copy_file(f.path(), dir_ / f.path().filename());
  }
  const struct {
    const char* name;
    bool (*load)(const LoadContext&, std::string_view);
    const char* dataFile;
  } samples[] = {
      {"SAMPLE50.PRM", &LoadVersion50, "A:\\SINE.DAT"},
      {"SAMPLE53.PRM", &LoadVersion5x, "A:\\SINE.DAT"},
      {"SAMPLE53.DPM", &LoadVersion5x, "A:\\WORK\\COSINE.DAT"},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(s.name);
    ResetTables();
    EXPECT_TRUE(s.load(context(), s.name));
    EXPECT_EQ(frame_.shown, (Shown{}));
    EXPECT_EQ(host().dataFiles.count(), 1);
    EXPECT_EQ(host().dataFiles.entry(1).path(), s.dataFile);
    EXPECT_EQ(host().legends.entry(1).stringText(), "y = sin(x)");
  }
  const std::string cosine = kxtest::ReadFile(dir_ / "WORK" / "COSINE.DAT");
  EXPECT_EQ(cosine.substr(0, 12), "# X COS(X)\r\n");
  EXPECT_EQ(cosine.substr(cosine.size() - 2), "\r\n");
}

}  // namespace
}  // namespace prmconv
