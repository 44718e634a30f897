// The host's File, Data, Axis and Legend menus worked with keys, as a
// person at the interactive screen works them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "addinrt/color_table.h"
#include "graph/graph_display.h"
#include "host/add_ins.h"
#include "host/axis_menu.h"
#include "host/host_program.h"
#include "pc98/key_script.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"
#include "pc98/text_screen.h"
#include "prmconv/load_version5x.h"
#include "prmconv/loader_test_support.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Screen = std::vector<std::string>;

struct CountingDisplay : graph::GraphDisplay {
  void ShowGraph(const std::function<graph::GraphView(int, int)>& render) override {
    render(60, 20);
    ++shown;
  }
  int shown = 0;
};

class HostMenusTest : public ::testing::Test {
 protected:
  HostMenusTest() {
    std::ofstream(dir_ / "SINE.DAT", std::ios::binary) << "0 0\r\n1 1\r\n2 0\r\n";
    std::ofstream(dir_ / "LINE.DAT", std::ios::binary) << "0 1\r\n1 3\r\n";
    machine_.files().MapDrive(0, dir_);
    RegisterAddIns(machine_.processes());
    machine_.processes().Register(HostProgram::kName, HostProgram::kImageParagraphs,
                                  [this] { return std::make_unique<HostProgram>(config_, frontEnd_, out_, outcome_); });
    config_.workDirectory = "A:\\";
    segment_.FillDefaults();
  }

  pc98::ExecResult Live(const std::string& keys) {
    config_.state = segment_.Image();
    pc98::KeyScript script = pc98::ParseKeyScript(keys, machine_.screen());
    EXPECT_TRUE(script.ok()) << script.error();
    pc98::ScriptedInput input(script.value());
    input.SetScreenHook([this] {
      screens_.push_back(pc98::DumpText(machine_.memory(), machine_.screen()));
      attrs_.push_back(pc98::DumpAttributes(machine_.memory(), machine_.screen()));
    });
    frontEnd_.terminal = &input;
    config_.commands = {InteractiveCommand{}};
    pc98::ExecResult r = machine_.processes().Exec(HostProgram::kName, "");
    EXPECT_TRUE(input.finished()) << input.remaining() << " steps left";
    EXPECT_FALSE(r.faulted) << r.fault;
    EXPECT_TRUE(outcome_.failure.ok()) << outcome_.failure.message();
    after_.LoadImage(outcome_.image);
    return r;
  }
  bool Shows(size_t screen, const std::string& text) const {
    for (const std::string& line : screens_.at(screen)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string All(size_t screen) const {
    std::string s;
    for (const std::string& line : screens_.at(screen)) s += line + "\n";
    return s;
  }

  kxtest::TempFolder temp_{"menus"};
  const fs::path dir_ = temp_.path();
  pc98::Machine machine_;
  HostConfig config_;
  FrontEnd frontEnd_;
  HostOutcome outcome_;
  std::ostringstream out_;
  pc98::Memory before_, result_;
  state::HostSegment segment_{before_, 0x1000};  // the state the host starts from
  state::HostSegment after_{result_, 0x1000};    // and the one it ended with
  std::vector<Screen> screens_, attrs_;
};

TEST_F(HostMenusTest, OpenEditFixTheAxisAndSaveADpmThatPrmconvLoadsBack) {
  CountingDisplay display;
  frontEnd_.graph = &display;
  // File > Open: the file question, SINE.DAT typed over the mask. Data: the
  // Y expression and plot kind 2. Axis > X: fixed from 0 to 2, Esc back to
  // the list, Esc. Plot. File > Save: WORK.DPM. Quit.
  Live(
      "foSINE.DAT<CR><SCREEN>"
      "d<DOWN><DOWN><DOWN><DOWN><CR>%02*2<CR><DOWN><DOWN><CR><DOWN><DOWN><CR><SCREEN><ESC>"
      "ax<CR><DOWN><CR>0<CR><DOWN><CR>2<CR><SCREEN><ESC><ESC>"
      "p"
      "fsWORK.DPM<CR><SCREEN>qy");
  EXPECT_TRUE(Shows(0, " 1 A:\\SINE.DAT")) << All(0);
  EXPECT_TRUE(Shows(0, "File: entry 1 A:\\SINE.DAT")) << All(0);
  EXPECT_TRUE(Shows(1, "Y expression : %02*2")) << All(1);
  EXPECT_TRUE(Shows(1, "Plot kind    : 2 C: Spline")) << All(1);
  EXPECT_TRUE(Shows(2, "Scale     : fixed")) << All(2);
  EXPECT_TRUE(Shows(3, "File: saved A:\\WORK.DPM")) << All(3);
  EXPECT_EQ(display.shown, 1);

  const addinrt::DataFileEntryView e = after_.dataFileTable().entry(1);
  EXPECT_EQ(after_.dataFileTable().count(), 1);
  EXPECT_EQ(e.path(), "A:\\SINE.DAT");
  EXPECT_EQ(e.legend(), "SINE.DAT");
  EXPECT_EQ(e.xColumn(), 1);
  EXPECT_EQ(e.yColumn(), 2);
  EXPECT_EQ(e.yExpression(), "%02*2");
  EXPECT_EQ(e.plotType(), 2);
  const addinrt::AxisRecordView x = after_.axisTable().record(0);
  EXPECT_TRUE(AxisFixed(x));
  EXPECT_EQ(x.axisReal0(), 0.0);
  EXPECT_EQ(x.axisReal8(), 2.0);
  EXPECT_FALSE(AxisFixed(after_.axisTable().record(1)));

  // The DPM carries the file: loaded into a fresh host in an empty folder
  // it makes the same table.
  const fs::path empty = dir_ / "EMPTY";
  fs::create_directories(empty);
  fs::copy_file(dir_ / "WORK.DPM", empty / "WORK.DPM");
  pc98::Machine other;
  other.files().MapDrive(0, empty);
  prmconv::test_support::RecordingFrame frame(other);
  pc98::Memory& m = other.memory();
  state::HostSegment fresh(m, 0x3000);
  fresh.FillDefaults();
  fresh.hostInfo().set_workDirectory("A:\\");
  addinrt::HostArea area;
  area.SetSegment(0x3000);
  ASSERT_TRUE(prmconv::LoadVersion5x({other, param_format::HostTables::In(m, area), frame}, "WORK.DPM"));
  EXPECT_TRUE(frame.shown.empty());
  EXPECT_EQ(fresh.dataFileTable().count(), 1);
  EXPECT_EQ(fresh.dataFileTable().entry(1).path(), "A:\\SINE.DAT");
  EXPECT_EQ(fresh.dataFileTable().entry(1).yExpression(), "%02*2");
  EXPECT_EQ(fresh.dataFileTable().entry(1).plotType(), 2);
  EXPECT_TRUE(AxisFixed(fresh.axisTable().record(0)));
  EXPECT_EQ(fresh.axisTable().record(0).axisReal8(), 2.0);
  EXPECT_EQ(kxtest::ReadFile(empty / "SINE.DAT"), "0 0\r\n1 1\r\n2 0\r\n");
}

TEST_F(HostMenusTest, AnExpressionErrorNamesItsPlaceAndKeepsTheText) {
  Live("foSINE.DAT<CR>d<DOWN><DOWN><DOWN><DOWN><CR>%02*(2<CR><SCREEN> <SCREEN><BS><BS>2<CR><SCREEN><ESC>qy");
  EXPECT_TRUE(Shows(0, "Error:")) << All(0);
  EXPECT_TRUE(Shows(0, "position")) << All(0);
  EXPECT_TRUE(Shows(1, "%02*(2")) << "the editor again on the text as typed\n" << All(1);
  EXPECT_TRUE(Shows(2, "Y expression : %02*2")) << All(2);
  EXPECT_EQ(after_.dataFileTable().entry(1).yExpression(), "%02*2");
}

TEST_F(HostMenusTest, RemoveMovesTheRestUpAndAFullTableSaysSo) {
  for (const char* name : {"SINE.DAT", "LINE.DAT"}) {
    const int k = segment_.dataFileTable().count() + 1;
    segment_.dataFileTable().entry(k).set_path(std::string("A:\\") + name);
    segment_.dataFileTable().entry(k).set_legend(name);
    segment_.dataFileTable().set_count(static_cast<int16_t>(k));
  }
  // The first file chosen, removed (after the question); then Data on
  // what is now entry 1.
  Live("frn<SCREEN>fry<SCREEN>qy");
  EXPECT_TRUE(Shows(0, " 2 A:\\LINE.DAT")) << "N keeps it\n" << All(0);
  EXPECT_TRUE(Shows(1, " 1 A:\\LINE.DAT")) << All(1);
  EXPECT_EQ(after_.dataFileTable().count(), 1);
  EXPECT_EQ(after_.dataFileTable().entry(1).legend(), "LINE.DAT");

  for (int k = 1; k <= 20; ++k) segment_.dataFileTable().entry(k).set_path("A:\\LINE.DAT");
  segment_.dataFileTable().set_count(20);
  screens_.clear();
  Live("fo<SCREEN> qy");
  EXPECT_TRUE(Shows(0, "the data-file table is full (20 files)")) << All(0);
  EXPECT_EQ(after_.dataFileTable().count(), 20);
}

TEST_F(HostMenusTest, SaveAsksBeforeOverwritingAndReportsWhatFails) {
  segment_.dataFileTable().entry(1).set_path("A:\\SINE.DAT");
  segment_.dataFileTable().set_count(1);
  std::ofstream(dir_ / "OLD.PRM") << "old";
  fs::create_directories(dir_ / "RO");
  fs::permissions(dir_ / "RO", fs::perms::owner_read | fs::perms::owner_exec);
  Live(
      "fsOLD.PRM<CR><SCREEN>n"
      "fsRO\\NEW.DPM<CR><SCREEN> qy");
  fs::permissions(dir_ / "RO", fs::perms::owner_all);
  EXPECT_TRUE(Shows(0, "File(A:\\OLD.PRM) exist. Overwrite Ok? (Y/N)")) << All(0);
  EXPECT_TRUE(Shows(1, "Error: cannot write A:\\RO\\NEW.DPM (access denied)")) << All(1);
  EXPECT_EQ(kxtest::ReadFile(dir_ / "OLD.PRM"), "old");
  EXPECT_FALSE(fs::exists(dir_ / "RO" / "NEW.DPM"));
}

TEST_F(HostMenusTest, SaveAndExportThroughALinkOutOfTheDriveAreRefused) {
  segment_.dataFileTable().entry(1).set_path("A:\\SINE.DAT");
  segment_.dataFileTable().set_count(1);
  const fs::path outside = dir_.string() + "_outside";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, dir_ / "OUT");
  Live(
      "fsOUT\\NEW.PRM<CR><SCREEN> "
      "feOUT\\G.SVG<CR><SCREEN> qy");
  EXPECT_TRUE(Shows(0, "Error: cannot write A:\\OUT\\NEW.PRM (access denied)")) << All(0);
  EXPECT_TRUE(Shows(1, "Error: cannot write A:\\OUT\\G.SVG (access denied)")) << All(1);
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);
}

TEST_F(HostMenusTest, AnOverwriteDeclinedSaysNothingWasSaved) {
  segment_.dataFileTable().entry(1).set_path("A:\\SINE.DAT");
  segment_.dataFileTable().set_count(1);
  Live("fsOLD.PRM<CR><SCREEN>fsOLD.PRM<CR>n<SCREEN>qy");
  EXPECT_TRUE(Shows(0, "File: saved A:\\OLD.PRM")) << All(0);
  EXPECT_TRUE(Shows(1, "File: not saved, A:\\OLD.PRM kept as it was")) << All(1);
  // A fit made is not in the file: the status says so.
  segment_.fitResult().set_coefficientCount(2);
  screens_.clear();
  Live("fsNEW.PRM<CR><SCREEN>qy");
  EXPECT_TRUE(Shows(0, "File: saved A:\\NEW.PRM, without the fit result (5.3 files hold none)")) << All(0);
}

TEST_F(HostMenusTest, TheAxisDialogReportsWhatIsNoNumberAndEscGoesBackToTheList) {
  const addinrt::AxisRecordView x = segment_.axisTable().record(0);
  SetAxisFixed(x, true);
  x.set_axisReal0(1000020);
  x.set_axisReal8(1000080);
  // Axis > X, Low end "abc", High end "1e3x" (each an error box, a key
  // goes on), Esc: the Axis list again, Esc: closed.
  Live(
      "a<SCREEN><CR><DOWN><CR><S-HOME>abc<CR><SCREEN> <DOWN><CR><S-HOME>1e3x<CR><SCREEN> "
      "<ESC><SCREEN><ESC><SCREEN>qy");
  EXPECT_TRUE(Shows(0, "X axis (bottom) fixed  1.00002E+0006 .. 1.00008E+0006")) << All(0);
  EXPECT_TRUE(Shows(1, "Error: LOW END is a number such as 1000, -2.5 or 1.5E-3")) << All(1);
  EXPECT_TRUE(Shows(2, "Error: HIGH END is a number")) << All(2);
  EXPECT_TRUE(Shows(3, "X axis (bottom) fixed")) << "Esc goes back to the Axis list\n" << All(3);
  EXPECT_FALSE(Shows(4, "1.00002E+0006 ..")) << All(4);
  EXPECT_EQ(after_.axisTable().record(0).axisReal0(), 1000020);
  EXPECT_EQ(after_.axisTable().record(0).axisReal8(), 1000080);
}

TEST_F(HostMenusTest, TheHintRowNamesOnlyKeysThatActAndSubmenuTitlesAreWhole) {
  segment_.dataFileTable().entry(1).set_path("A:\\SINE.DAT");
  segment_.dataFileTable().set_count(1);
  // The Data dialog, the Quit box, a legend string's own menu, a file
  // name typed (its hint gone with it).
  Live("d<SCREEN><ESC>q<SCREEN>nl<UP><CR><SCREEN><ESC><ESC>fo<SCREEN><ESC><SCREEN><ESC>qy");
  for (size_t screen : {0u, 1u, 3u}) {
    EXPECT_EQ(screens_.at(screen).at(1).find("→"), std::string::npos) << All(screen);
  }
  EXPECT_TRUE(Shows(0, "Esc close")) << All(0);
  EXPECT_TRUE(Shows(1, "Y yes")) << All(1);
  EXPECT_TRUE(Shows(2, "─ String 20 ─")) << All(2);
  EXPECT_NE(screens_.at(3).at(1).find("Esc cancel"), std::string::npos) << All(3);
  EXPECT_EQ(screens_.at(4).at(1).find("Esc cancel"), std::string::npos) << All(4);
}

TEST_F(HostMenusTest, ExportWritesTheGraphAsSvg) {
  segment_.dataFileTable().entry(1).set_path("A:\\SINE.DAT");
  segment_.dataFileTable().entry(1).set_entryStepLines(1);
  segment_.dataFileTable().entry(1).set_entryFinalLine(-1);
  segment_.dataFileTable().set_count(1);
  Live("fePLOT.SVG<CR><SCREEN>qy");
  EXPECT_TRUE(Shows(0, "File: graph exported to A:\\PLOT.SVG")) << All(0);
  const std::string text = kxtest::ReadFile(dir_ / "PLOT.SVG");
  EXPECT_NE(text.find("<svg"), std::string::npos) << text.substr(0, 200);
}

TEST_F(HostMenusTest, LegendStringsAreEditedAndCleared) {
  segment_.legendStringTable().entry(2).set_stringText("old text");
  Live("l<CR>eFirst<CR>l<DOWN><CR>c<SCREEN>qy");
  const addinrt::LegendStringView one = after_.legendStringTable().entry(1);
  EXPECT_EQ(one.stringText(), "First");
  // A new text takes the template's words.
  EXPECT_EQ(one.stringWord4(), after_.legendStringTable().entry(0).stringWord4());
  EXPECT_EQ(after_.legendStringTable().entry(2).stringText(), "");
  EXPECT_TRUE(Shows(0, "Legend: string 2 cleared")) << All(0);
}

TEST_F(HostMenusTest, TheHostsColoursAndKeysRuleItsMenus) {
  // A scheme whose pull-downs have their own select bar, and a binding
  // that moves down with Ctrl+N.
  addinrt::ColorSet menu = segment_.colorTable().set(addinrt::color_offset::kMenuA);
  menu[addinrt::ColorSet::kSelectBar] = 0x0245;
  segment_.colorTable().set_set(addinrt::color_offset::kMenuA, menu);
  segment_.keyTable().set_slot(addinrt::kMoveDown, 0x0E);
  Live("f<^N><SCREEN><ESC><ESC>qy");
  // File's pull-down: the second item in the scheme's select bar.
  const std::string& attrs = attrs_.at(0).at(4);  // row 5
  char want[3];
  std::snprintf(want, sizeof want, "%02X", pc98::AttributeByte(0x0245));
  const size_t column = 12;  // inside the item's bar
  EXPECT_EQ(attrs.substr(2 * (column - 1), 2), want) << attrs;
  EXPECT_NE(attrs_.at(0).at(3).substr(2 * (column - 1), 2), want) << "the first item is not chosen";
  EXPECT_NE(screens_.at(0).at(4).find("Load parameter file"), std::string::npos) << All(0);
}

TEST_F(HostMenusTest, CalcsDrawCodesShowTheGraph) {
  CountingDisplay display;
  frontEnd_.graph = &display;
  // Run > CALC, "draw (clear the screen)" two above Done.
  Live("rc<CR><UP><UP><CR><SCREEN>qy");
  EXPECT_EQ(outcome_.status, 255);
  EXPECT_EQ(display.shown, 1);
  EXPECT_TRUE(Shows(0, "CALC: draw")) << All(0);
  EXPECT_FALSE(Shows(0, "exit code 255")) << All(0);
}

}  // namespace
}  // namespace host
