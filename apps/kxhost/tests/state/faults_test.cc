// Faults, hostile names and paths at the limit, end to end through kxhost
// with the machine's fault injection. The first line of each test says what
// the user sees.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/kxhost/tests/kxhost_test_support.h"
#include "pc98/screen_dump.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxResult;
using kxtest::ReadFile;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Bytes a terminal would act on: controls other than the line end, C1
// controls in UTF-8.
bool HasControlBytes(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

// FFT on DATA.DAT: the input field, execute, and Y should it ask to overwrite.
constexpr const char* kFftOnData = "<HOME><CR>DATA.DAT<CR><UP><UP><CR>Y";
// CALC: the cursor starts on the item that writes and ends without drawing.
constexpr const char* kCalcDone = "<CR>Y";

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.CreateState();
    WriteFile(folder_.file("DATA.DAT"), "1 0\r\n2 0\r\n3 0\r\n4 0\r\n");
  }
  KxResult Run(const std::vector<std::string>& args) const { return folder_.Run(args); }
  std::string Dump() const { return folder_.Run({"dump"}).out; }
  void CopyFixture(const char* name, const fs::path& to) const {
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "prmconv" / "testdata" / name, to, fs::copy_options::overwrite_existing);
  }

  kxtest::KxhostFolder folder_{"faults", "drive"};
};

TEST_F(FaultTest, DiskFullWhileFftAndCalcWrite) {
  // The user sees "Runtime error 101 at ..." and the host's plots and axes unchanged.
  ASSERT_EQ(Run({"set", "axisTable[0].axisReal0=5"}).status, 0);
  const std::vector<uint8_t> state = folder_.StateBytes();
  for (const char* addIn : {"fft", "calc"}) {
    SCOPED_TRACE(addIn);
    const KxResult r = Run({"--fault", "disk-full=100", "run", addIn, "--keys",
                            std::string(addIn) == "fft" ? kFftOnData : kCalcDone, "--screen"});
    EXPECT_EQ(r.status, 101) << r.out;
    EXPECT_TRUE(Has(r.out, "Runtime error 101 at ")) << r.out;
    EXPECT_EQ(folder_.StateBytes(), state);
  }
}

TEST_F(FaultTest, ReadOnlyWorkDirectory) {
  // FFT stops with "Runtime error 5 at ..."; PRMCONV loads the settings and says
  // "Error: I/O operation (5)" for each file the DPM carries.
  fs::create_directories(folder_.file("OUT"));
  CopyFixture("DPM53.DPM", folder_.file("DPM53.DPM"));
  ::chmod(folder_.file("OUT").c_str(), 0555);
  ASSERT_EQ(Run({"--work-dir", "A:\\OUT", "dump"}).status, 0);
  const std::vector<uint8_t> state = folder_.StateBytes();

  KxResult r = Run({"--work-dir", "A:\\OUT", "run", "fft", "--keys", kFftOnData, "--screen"});
  EXPECT_EQ(r.status, 5) << r.out;
  EXPECT_TRUE(Has(r.out, "Runtime error 5 at ")) << r.out;
  EXPECT_EQ(folder_.StateBytes(), state);

  r = Run({"--work-dir", "A:\\OUT", "run", "prmconv", "--keys", "DPM53.DPM<CR>Y<SCREEN><CR><SCREEN><CR>"});
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string box = "│ Error: I/O operation (5) │";
  const size_t first = r.out.find(box);
  EXPECT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(box, first + box.size()), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_empty(folder_.file("OUT")));
  EXPECT_TRUE(Has(Dump(), "\"path\": \"A:\\\\OUT\\\\ONE.DAT\""));
  ::chmod(folder_.file("OUT").c_str(), 0755);
}

TEST_F(FaultTest, DataFileVanishesBetweenTheLookUpAndTheOpen) {
  // FFT stops with "Runtime error 2 at ..."; nothing is registered.
  const std::vector<uint8_t> state = folder_.StateBytes();
  const KxResult r = Run({"--fault", "vanish=A:\\DATA.DAT", "run", "fft", "--keys", kFftOnData, "--screen"});
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_TRUE(Has(r.out, "Runtime error 2 at ")) << r.out;
  EXPECT_EQ(folder_.StateBytes(), state);
  EXPECT_FALSE(fs::exists(folder_.file("$FFT$.DAT")));
}

TEST_F(FaultTest, CarriedFileThatCannotBeCreated) {
  // PRMCONV says "Error: I/O operation (5)" for ONE.DAT and still extracts TWO.DAT.
  CopyFixture("DPM53.DPM", folder_.file("DPM53.DPM"));
  fs::create_directories(folder_.file("WORK"));
  const KxResult r = Run({"--work-dir", "A:\\WORK", "--fault", "fail-open=A:\\WORK\\ONE.DAT:5", "run", "prmconv",
                          "--keys", "DPM53.DPM<CR>Y<SCREEN><CR>"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "│ Error: I/O operation (5) │")) << r.out;
  EXPECT_FALSE(fs::exists(folder_.file("WORK/ONE.DAT")));
  EXPECT_EQ(ReadFile(folder_.file("WORK/TWO.DAT")), "0.5 0.25\r\n1.5 2.25");
}

TEST_F(FaultTest, LinksInTheDriveCarryNoWriteOutOfIt) {
  // FFT stops with "Runtime error 5 at ..." (its answer to an output it
  // cannot write); PRMCONV says "Error: I/O operation (5)" for the carried
  // file and extracts the other; nothing outside the drive is touched.
  const fs::path outside = folder_.dir() / "outside";
  fs::create_directories(outside);
  WriteFile(outside / "victim.dat", "victim");
  const std::vector<uint8_t> state = folder_.StateBytes();
  for (const char* target : {"../outside/made.dat", "../outside/victim.dat"}) {
    SCOPED_TRACE(target);
    fs::remove(folder_.file("$FFT$.DAT"));
    fs::create_symlink(target, folder_.file("$FFT$.DAT"));
    const KxResult r = Run({"run", "fft", "--keys", kFftOnData, "--screen"});
    EXPECT_EQ(r.status, 5) << r.out;
    EXPECT_TRUE(Has(r.out, "Runtime error 5 at ")) << r.out;
    EXPECT_EQ(folder_.StateBytes(), state);
    EXPECT_FALSE(fs::exists(outside / "made.dat"));
    EXPECT_EQ(ReadFile(outside / "victim.dat"), "victim");
  }

  CopyFixture("DPM53.DPM", folder_.file("DPM53.DPM"));
  fs::create_directories(folder_.file("WORK"));
  fs::create_symlink("../../outside/one.dat", folder_.file("WORK/ONE.DAT"));
  const KxResult r = Run({"--work-dir", "A:\\WORK", "run", "prmconv", "--keys", "DPM53.DPM<CR>Y<SCREEN><CR>"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "│ Error: I/O operation (5) │")) << r.out;
  EXPECT_FALSE(fs::exists(outside / "one.dat"));
  EXPECT_EQ(ReadFile(folder_.file("WORK/TWO.DAT")), "0.5 0.25\r\n1.5 2.25");
}

TEST_F(FaultTest, StateFileDiskFullOnSave) {
  // kxhost says "cannot save the state file ...: No space left on device"; the old state stays.
  ASSERT_EQ(Run({"set", "legendStringTable[1].stringText=kept"}).status, 0);
  const std::vector<uint8_t> state = folder_.StateBytes();
  const KxResult r = Run({"--fault", "state-disk-full=4096", "set", "legendStringTable[1].stringText=lost"});
  EXPECT_EQ(r.status, 125);
  EXPECT_TRUE(Has(r.out, "kxhost: cannot save the state file")) << r.out;
  EXPECT_TRUE(Has(r.out, "No space left on device")) << r.out;
  EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << r.out;
  EXPECT_EQ(folder_.StateBytes(), state);
  // No half-written temporary file is left beside it.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_.dir())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"drive", "state.bin"}));
}

TEST_F(FaultTest, BadFaultOptionsAreRefused) {
  // kxhost says what is wrong with the option in one line and runs nothing.
  for (const char* option :
       {"disk-full", "disk-full=lots", "fail-open=A:\\X.DAT", "fail-open=A:\\X.DAT:0", "vanish=", "melt=1"}) {
    const KxResult r = Run({"--fault", option, "dump"});
    EXPECT_EQ(r.status, 125) << option;
    EXPECT_TRUE(Has(r.out, std::string("kxhost: --fault ") + option + ": ")) << r.out;
    EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << r.out;
  }
}

TEST_F(FaultTest, HostileNamesOfCarriedFiles) {
  // PRMCONV says "Error: Unsafe file name (...)" for names that leave the work
  // directory, an I/O error for a name DOS cannot hold, and extracts the rest.
  fs::create_directories(folder_.file("WORK"));
  CopyFixture("DPM53.DPM", folder_.file("DPM53.DPM"));
  const std::string dpm = ReadFile(folder_.file("DPM53.DPM"));
  std::string hostile = dpm.substr(0, dpm.find("[ONE.DAT]"));
  for (const char* name : {"..\\UP.DAT", "SUB\\IN.DAT", "A/B.DAT", "C:X.DAT", "E\x1b[2J\a.DAT", "OK.DAT"}) {
    hostile += std::string("[") + name + "] 2001-12-31 23:59:58\r\n" + name + "\r\n[EOF]\r\n";
  }
  WriteFile(folder_.file("HOSTILE.DPM"), hostile);

  const KxResult r = Run({"--work-dir", "A:\\WORK", "run", "prmconv", "--keys",
                          "HOSTILE.DPM<CR>Y<SCREEN> <SCREEN> <SCREEN> <SCREEN> <SCREEN> "});
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* shown :
       {"Error: Unsafe file name (..\\UP.DAT)", "Error: Unsafe file name (SUB\\IN.DAT)",
        "Error: Unsafe file name (A/B.DAT)", "Error: Unsafe file name (C:X.DAT)", "Error: I/O operation (3)"}) {
    EXPECT_TRUE(Has(r.out, shown)) << shown;
  }
  EXPECT_FALSE(HasControlBytes(r.out));
  EXPECT_EQ(ReadFile(folder_.file("WORK/OK.DAT")), "OK.DAT");
  std::vector<std::string> work, drive;
  for (const auto& e : fs::directory_iterator(folder_.file("WORK"))) work.push_back(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(folder_.drive())) drive.push_back(e.path().filename().string());
  std::sort(drive.begin(), drive.end());
  EXPECT_EQ(work, (std::vector<std::string>{"OK.DAT"}));
  EXPECT_EQ(drive, (std::vector<std::string>{"DATA.DAT", "DPM53.DPM", "HOSTILE.DPM", "WORK"}));
}

TEST_F(FaultTest, EscapeSequencesInNamesNeverReachTheTerminal) {
  // The data-file window and the file selector show such names with blanks
  // or an alias; kxhost writes no control byte.
  const std::string esc = "\x1b[2J\x1b]0;x\a";
  ASSERT_EQ(Run({"set", "dataFileTable.count=1", "dataFileTable.entries[1].path=A:\\" + esc + "X.DAT",
                 "dataFileTable.entries[1].legend=" + esc})
                .status,
            0);
  WriteFile(folder_.file(esc + "RED.DAT"), "1 2\r\n");
  WriteFile(folder_.file("\xc2\x9b"
                         "2J.DAT"),
            "1 2\r\n");
  WriteFile(folder_.file("\x9b"
                         "31m.DAT"),
            "1 2\r\n");
  WriteFile(folder_.dir() / "batch.txt", "screen\nrun fft --screen <HOME><CR><CR><SCREEN><ESC><UP><CR>\n");
  const KxResult r = folder_.Run({"batch", (folder_.dir() / "batch.txt").string()});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, " 1 A:\\ [2J ]0;x X.DAT")) << r.out;
  EXPECT_TRUE(Has(r.out, "DATA.DAT")) << r.out;  // the selector was shown
  EXPECT_FALSE(HasControlBytes(r.out));
}

TEST(TerminalGlyphTest, NoCellOfTextMemoryShowsAsAControlCharacter) {
  // Whatever bytes a name puts into text memory, --screen and the terminal
  // show each cell through these two mappings.
  for (int code = 0; code < 256; ++code) {
    EXPECT_FALSE(HasControlBytes(pc98::CellGlyph(static_cast<uint8_t>(code)))) << code;
  }
  for (int lead = 0x80; lead < 0x100; ++lead) {
    for (int trail = 0; trail < 0x100; ++trail) {
      const std::string glyph = pc98::WideGlyph(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      ASSERT_FALSE(glyph.empty() || HasControlBytes(glyph) || glyph.find('\n') != std::string::npos)
          << lead << " " << trail;
    }
  }
}

TEST_F(FaultTest, PathsAtTheLimitOf79Characters) {
  // A data file whose path is exactly 79 characters is read and named whole
  // in the output; a longer work directory cuts the output name, and the file
  // lands in that directory under the name the host registers.
  const std::string dir = "D2345671.123\\D2345672.123\\D2345673.123\\D2345674.123\\D234567.123";
  const std::string input = "A:\\" + dir + "\\F2345678.DAT";
  ASSERT_EQ(input.size(), 79u);
  std::string host = dir;
  std::replace(host.begin(), host.end(), '\\', '/');
  WriteFile(folder_.file(host + "/F2345678.DAT"), "1 0\r\n2 0\r\n");
  KxResult r = Run({"run", "fft", "--keys", "<HOME><CR>" + input + "<CR><UP><UP><CR>"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadFile(folder_.file("$FFT$.DAT")).substr(0, 23 + 79 + 2), "Creator:FFT.ADI Origin:" + input + "\r\n");

  const std::string work = "A:\\D2345671.123\\D2345672.123\\D2345673.123\\D2345674.123\\D2345675.123\\AB\\";
  ASSERT_EQ(work.size(), 71u);
  fs::create_directories(folder_.file("D2345671.123/D2345672.123/D2345673.123/D2345674.123/D2345675.123/AB"));
  r = Run({"--work-dir", work, "run", "fft", "--keys", kFftOnData});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(folder_.file("D2345671.123/D2345672.123/D2345673.123/D2345674.123/D2345675.123/AB/$FFT$.DA")));
  std::string registered = work + "$FFT$.DA";
  std::string json;
  for (char c : registered) json += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_TRUE(Has(Dump(), "\"path\": \"" + json + "\"")) << registered;
}

}  // namespace
