#include "host/interactive_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graph/graph_display.h"
#include "host/add_ins.h"
#include "host/host_program.h"
#include "host/interactive_screen.h"
#include "pc98/key_script.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"
#include "pc98/sjis.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using Screen = std::vector<std::string>;

class InteractiveHostTest : public ::testing::Test {
 protected:
  InteractiveHostTest() {
    machine_.files().MapDrive(0, KX_SOURCE_DIR "/host");
    RegisterAddIns(machine_.processes());
    machine_.processes().Register(HostProgram::kName, HostProgram::kImageParagraphs,
                                  [this] { return std::make_unique<HostProgram>(config_, frontEnd_, out_, outcome_); });
    config_.workDirectory = "A:\\";
  }

  // One host life at the interactive screen, typed and clicked by `keys`;
  // every <SCREEN> keeps the screen as it was then.
  pc98::ExecResult Live(const std::string& keys) {
    pc98::KeyScript script = pc98::ParseKeyScript(keys, machine_.screen());
    EXPECT_TRUE(script.ok()) << script.error();
    pc98::ScriptedInput input(script.value());
    input.SetScreenHook([this] { screens_.push_back(pc98::DumpText(machine_.memory(), machine_.screen())); });
    frontEnd_.terminal = &input;
    config_.commands = {InteractiveCommand{}};
    pc98::ExecResult r = machine_.processes().Exec(HostProgram::kName, "");
    EXPECT_TRUE(input.finished()) << input.remaining() << " steps left";
    return r;
  }
  uint8_t AttrAt(int col, int row) const { return machine_.memory().Byte(machine_.screen().AttrCell(col, row)); }

  pc98::Machine machine_;
  HostConfig config_;
  FrontEnd frontEnd_;
  HostOutcome outcome_;
  std::ostringstream out_;
  std::vector<Screen> screens_;
};

bool Has(const Screen& s, int row, const std::string& text) {
  return s[static_cast<size_t>(row - 1)].find(text) != std::string::npos;
}

TEST_F(InteractiveHostTest, KeysOpenTheAddInMenuStartAnAddInAndQuit) {
  pc98::ExecResult r = Live("<SCREEN>r<SCREEN>p<CR><ESC><SCREEN><F10>q<SCREEN>n<SCREEN>q<CR>y");
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_TRUE(outcome_.failure.ok()) << outcome_.failure.message();
  ASSERT_EQ(screens_.size(), 5u);

  const Screen& start = screens_[0];
  EXPECT_EQ(start[0], " Kurvex  File   Data   Plot   Curve  Axis   Legend Run    Quit");
  EXPECT_TRUE(Has(start, 2, "Enter/F10 menu メニュー")) << start[1];
  EXPECT_TRUE(Has(start, 25, "Work directory: A:\\")) << start[24];

  // "r" opens Run at once: the seven add-ins under the bar.
  const Screen& menu = screens_[1];
  EXPECT_TRUE(Has(menu, 2, "Enter take 決定")) << menu[1];
  EXPECT_TRUE(Has(menu, 3, "Add-in アドイン")) << menu[2];
  const char* names[] = {"FFT", "CALC", "PRMCONV", "FITLEGEND", "COLOR", "KEY", "MOUSE"};
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(Has(menu, 4 + i, names[i])) << menu[3 + i];
  EXPECT_TRUE(Has(menu, 6, "PRMCONV   Load a PRM/DPM file"));

  // PRMCONV ran (and left on ESC); the status line says how it ended.
  EXPECT_TRUE(Has(screens_[2], 25, "PRMCONV: exit code 0")) << screens_[2][24];
  EXPECT_FALSE(Has(screens_[2], 6, "PRMCONV"));  // the menu closed
  EXPECT_EQ(outcome_.status, 0);

  // "q" asks before the host ends; "n" stays.
  EXPECT_TRUE(Has(screens_[3], 4, "Quit Kurvex? (Y/N)")) << screens_[3][3];
  EXPECT_FALSE(Has(screens_[4], 4, "Quit Kurvex?"));
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
  EXPECT_FALSE(outcome_.image.empty());
}

TEST_F(InteractiveHostTest, FileWindowFollowsTheSelection) {
  pc98::Memory m;
  state::HostSegment s(m, 0x1000);
  s.FillDefaults();
  addinrt::DataFileTableView t = s.dataFileTable();
  for (int k = 1; k <= 20; ++k) {
    t.entry(k).set_path("A:\\F" + std::to_string(k) + ".DAT");
    t.entry(k).set_plotType(static_cast<int16_t>(k == 2 ? 9 : 0));
    t.entry(k).set_xColumn(1);
    t.entry(k).set_yColumn(2);
  }
  t.entry(2).set_xExpression("%00*0.5");
  t.entry(2).set_yExpression("%02*2");
  t.set_count(20);
  config_.state = s.Image();

  pc98::ExecResult r = Live("<DOWN><SCREEN><ROLLDOWN><SCREEN><HOME><UP><SCREEN>qy");
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(screens_.size(), 3u);
  // The second file is chosen: its row in the bar colour, its details below.
  EXPECT_TRUE(Has(screens_[0], 5, " 2 A:\\F2.DAT")) << screens_[0][4];
  EXPECT_TRUE(Has(screens_[0], 24, "Plot kind 9 J:実    丸 ●    X=%00*0.5   Y=%02*2")) << screens_[0][23];
  // A page down shows the last files; the window scrolled.
  EXPECT_TRUE(Has(screens_[1], 22, "20 A:\\F20.DAT")) << screens_[1][21];
  EXPECT_TRUE(Has(screens_[1], 24, "X=%01   Y=%02")) << screens_[1][23];
  // Home, then up at the top stays on the first file.
  EXPECT_TRUE(Has(screens_[2], 4, " 1 A:\\F1.DAT")) << screens_[2][3];
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
}

TEST_F(InteractiveHostTest, KeysFollowTheHostsKeyTable) {
  pc98::Memory m;
  state::HostSegment s(m, 0x1000);
  s.FillDefaults();
  s.keyTable().set_slot(addinrt::kSelectMenu, 0x0B);  // Ctrl+K chooses
  config_.state = s.Image();
  // RETURN now stands for Ctrl+K, so both choose.
  pc98::ExecResult r = Live("<F10><^K><SCREEN><ESC><LEFT><CR>y");
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_TRUE(Has(screens_[0], 4, "Open data file")) << screens_[0][3];
}

// Keys, then the terminal hangs up: no key comes any more.
class HangUpAfter : public pc98::InputSource {
 public:
  explicit HangUpAfter(pc98::ScriptedInput& keys) : keys_(keys) {}
  void Idle(pc98::Machine& machine) override {
    if (ended_) throw pc98::MachineFault(pc98::FaultKind::kInputExhausted, "the terminal has gone");
    if (keys_.finished()) {
      ended_ = true;
      return;
    }
    keys_.Idle(machine);
  }
  bool Ended() const override { return ended_; }

 private:
  pc98::ScriptedInput& keys_;
  bool ended_ = false;
};

TEST_F(InteractiveHostTest, TheEndOfInputEndsTheHostAsQuitDoesAlsoInAnAddIn) {
  struct Case {
    const char* keys;
    const char* screenHas;  // where it was when the input ended
  } cases[] = {{"<DOWN>", "Data files"},
               {"r", "Add-in アドイン"},                    // in the host's own pull-down
               {"d", "Data"},                               // in the Data dialog
               {"r<CR>", "入力ファイル名"},                 // in FFT
               {"r<CR>", "an add-in runs: its own keys"}};  // and the hint row says whose keys
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    outcome_ = {};
    pc98::ScriptedInput keys(pc98::ParseKeyScript(c.keys, machine_.screen()).value());
    HangUpAfter input(keys);
    frontEnd_.terminal = &input;
    config_.commands = {InteractiveCommand{}};
    machine_.processes().Exec(HostProgram::kName, "");
    std::string screen;
    for (const std::string& line : pc98::DumpText(machine_.memory(), machine_.screen())) screen += line + "\n";
    EXPECT_NE(screen.find(c.screenHas), std::string::npos) << screen;
    EXPECT_TRUE(outcome_.failure.ok()) << outcome_.failure.message();
    EXPECT_EQ(outcome_.exitProcedureCalls, 1);
    EXPECT_TRUE(outcome_.saveState);
    EXPECT_EQ(outcome_.image.size(), 65536u);
  }
}

// Keys with Ctrl+C between them: each "|" of the script is one, handed
// over once the keys before it are taken.
class CtrlCInput : public pc98::InputSource {
 public:
  CtrlCInput(const std::string& keys, pc98::Machine& machine, const std::function<void()>& screenHook) {
    for (size_t start = 0;;) {
      const size_t bar = keys.find('|', start);
      const std::string part = keys.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      parts_.push_back(std::make_unique<pc98::ScriptedInput>(pc98::ParseKeyScript(part, machine.screen()).value()));
      parts_.back()->SetScreenHook(screenHook);
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  void Idle(pc98::Machine& machine) override {
    if (!parts_[at_]->finished() || at_ + 1 == parts_.size()) {
      try {
        parts_[at_]->Idle(machine);
        return;
      } catch (const pc98::MachineFault& f) {
        // A part that ends in <SCREEN> runs out in the same wait.
        if (f.kind() != pc98::FaultKind::kInputExhausted || at_ + 1 == parts_.size()) throw;
      }
    }
    ++at_;
    ++interrupts_;
  }
  void TimePassed(pc98::Machine& machine) override { parts_[at_]->TimePassed(machine); }
  bool TakeInterrupt() override {
    if (interrupts_ == 0) return false;
    --interrupts_;
    return true;
  }
  bool finished() const { return at_ + 1 == parts_.size() && parts_[at_]->finished(); }

 private:
  std::vector<std::unique_ptr<pc98::ScriptedInput>> parts_;
  size_t at_ = 0;
  int interrupts_ = 0;
};

TEST_F(InteractiveHostTest, CtrlCAsksAsQuitDoesAndCtrlCAtTheQuestionEndsWithoutSaving) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<const char*> asked;  // on the screen at the question
    const char* after;               // on the screen after N ("" none)
    bool abandoned;
  } cases[] = {
      {"N in the host's pull-down goes on in it",
       "r|<SCREEN>n<SCREEN><ESC>qy",
       {"Quit Kurvex? (Y/N)", "FITLEGEND Fit result"},
       "Add-in アドイン",
       false},
      {"N in the line editor of File's question",
       "fo|<SCREEN>n<SCREEN><ESC>qy",
       {"Quit Kurvex? (Y/N)", "*.DAT"},
       "FILENAME",
       false},
      {"inside FFT, stopped first",
       "r<CR>|<SCREEN>n<SCREEN>qy",
       {"Quit Kurvex? (Y/N)", "FFT: stopped by Ctrl+C"},
       "FFT: stopped by Ctrl+C",
       false},
      {"Y ends as Quit", "|<SCREEN>y", {"Quit Kurvex? (Y/N)"}, "", false},
      {"Y after FFT was stopped", "r<CR>|<SCREEN>y", {"FFT: stopped by Ctrl+C"}, "", false},
      {"Ctrl+C twice in FFT", "r<CR>|<SCREEN>|", {"FFT: stopped by Ctrl+C"}, "", true},
      {"Ctrl+C twice in the host's menus", "f|<SCREEN>|", {"Open data file"}, "", true},
      {"Ctrl+C at Quit's own question", "q<SCREEN>|", {"Quit Kurvex? (Y/N)"}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outcome_ = {};
    screens_.clear();
    CtrlCInput input(c.keys, machine_,
                     [this] { screens_.push_back(pc98::DumpText(machine_.memory(), machine_.screen())); });
    frontEnd_.terminal = &input;
    config_.commands = {InteractiveCommand{}};
    pc98::ExecResult r = machine_.processes().Exec(HostProgram::kName, "");
    ASSERT_FALSE(r.faulted) << r.fault;
    EXPECT_TRUE(input.finished());
    ASSERT_GE(screens_.size(), 1u);
    std::string asked;
    for (const std::string& line : screens_[0]) asked += line + "\n";
    for (const char* text : c.asked) EXPECT_NE(asked.find(text), std::string::npos) << text << "\n" << asked;
    if (*c.after != 0) {
      ASSERT_EQ(screens_.size(), 2u);
      std::string after;
      for (const std::string& line : screens_[1]) after += line + "\n";
      EXPECT_EQ(after.find("Quit Kurvex?"), std::string::npos) << after;
      EXPECT_NE(after.find(c.after), std::string::npos) << after;
    }
    // Either way the host's life ends as Quit's does, its exit hook called;
    // Ctrl+C at the question keeps nothing.
    EXPECT_EQ(outcome_.exitProcedureCalls, 1);
    EXPECT_EQ(outcome_.saveState, !c.abandoned);
    EXPECT_EQ(outcome_.interrupted, c.abandoned);
    EXPECT_EQ(outcome_.failure.ok(), !c.abandoned) << outcome_.failure.message();
    if (c.abandoned) {
      EXPECT_EQ(outcome_.failure.message(), "Ctrl+C at the quit question: the host ended without saving");
    }
  }
}

TEST_F(InteractiveHostTest, MouseChoosesFromTheBarAndTheMenuWithMouseResident) {
  // Start MOUSE with keys, then work the menus with clicks only.
  const int prmconvRow = 6;  // the third row of Run's pull-down
  // Each click is acted on before the step after it: the screen shows it,
  // and the ESC goes to the add-in the click started.
  const std::string prmconv = "60 " + std::to_string(prmconvRow);
  pc98::ExecResult r = Live("rm<CR><SCREEN><CLICK 54 1><SCREEN><CLICK " + prmconv + "><ESC><SCREEN><CLICK 60 1>y");
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_TRUE(outcome_.failure.ok()) << outcome_.failure.message();
  ASSERT_EQ(screens_.size(), 3u);
  EXPECT_TRUE(Has(screens_[0], 25, pc98::SjisToUtf8(util::Utf8ToCp932("MOUSE: exit code 0 (resident 常駐)"))))
      << screens_[0][24];
  EXPECT_TRUE(Has(screens_[1], prmconvRow, "PRMCONV")) << "the click on Run opened the menu";
  EXPECT_TRUE(Has(screens_[2], 25, "PRMCONV: exit code 0")) << screens_[2][24];
  // The click on Quit ended the host; MOUSE unhooked itself on the way.
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
}

// Entries on drive B: (a folder of the test's own): 1 is exact quadratic
// data, 2 a file that is not there.
class InteractivePlotFitTest : public InteractiveHostTest {
 protected:
  InteractivePlotFitTest() {
    dir_ = std::filesystem::path(::testing::TempDir()) / ("kx_plotfit_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream f(dir_ / "QUAD.DAT", std::ios::binary);
    for (int i = 0; i <= 6; ++i) f << i << " " << 1 + 2 * i + 3 * i * i << "\r\n";
    f.close();
    machine_.files().MapDrive(1, dir_);

    pc98::Memory m;
    state::HostSegment s(m, 0x1000);
    s.FillDefaults();
    addinrt::DataFileTableView t = s.dataFileTable();
    for (int k : {1, 2}) {
      addinrt::DataFileEntryView e = t.entry(k);
      e.set_path(k == 1 ? "B:\\QUAD.DAT" : "B:\\NONE.DAT");
      e.set_xColumn(1);
      e.set_yColumn(2);
      e.set_entryStepLines(1);
      e.set_entryFinalLine(-1);
    }
    t.entry(1).set_legend("quad");
    t.set_count(2);
    config_.state = s.Image();
  }
  ~InteractivePlotFitTest() override { std::filesystem::remove_all(dir_); }

  // FitResult as the host left it.
  addinrt::FitResultView FitResult() {
    result_ = std::make_unique<pc98::Memory>();
    state::HostSegment s(*result_, 0x1000);
    s.LoadImage(outcome_.image);
    return s.fitResult();
  }

  std::filesystem::path dir_;
  std::unique_ptr<pc98::Memory> result_;
};

TEST_F(InteractivePlotFitTest, FitItemFitsTheChosenFileIntoFitResult) {
  // Curve's menu of models, poly2 for file 1 by its first letter; then
  // file 2, whose file is missing, with the same model; then FITLEGEND
  // from the Run menu writes the equation.
  pc98::ExecResult r = Live("c<SCREEN>2<SCREEN><DOWN>c2<SCREEN>rf<CR><CR> qy");
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_TRUE(outcome_.failure.ok()) << outcome_.failure.message();
  ASSERT_EQ(screens_.size(), 3u);

  const Screen& menu = screens_[0];
  EXPECT_TRUE(Has(menu, 2, "Enter take 決定")) << menu[1];
  EXPECT_TRUE(Has(menu, 3, "Fit entry 1")) << menu[2];
  const char* models[] = {"poly1", "poly2", "poly3", "poly4", "poly5", "power", "exp", "log"};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Has(menu, 4 + i, models[i])) << menu[3 + i];
  EXPECT_TRUE(Has(menu, 9, "P power   EXP(p0 + p1 LN(X))")) << menu[8];

  EXPECT_TRUE(Has(screens_[1], 25, "fit 1 poly2: fitKind 2, coefficients 1 2 3, r 1, 7 points")) << screens_[1][24];
  EXPECT_FALSE(Has(screens_[1], 5, "poly2")) << "the menu closed";
  // The failed fit says why and leaves the first one in place.
  EXPECT_TRUE(Has(screens_[2], 25, "fit 2 poly2: B:\\NONE.DAT: cannot be read: No such file")) << screens_[2][24];

  const addinrt::FitResultView fit = FitResult();
  EXPECT_EQ(fit.fitKind(), 2);
  ASSERT_EQ(fit.coefficientCount(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit.coefficient(k), k + 1, 1e-9) << k;
  EXPECT_NEAR(fit.correlation(), 1, 1e-12);
  state::HostSegment after(*result_, 0x1000);
  std::string legends;
  for (int k = 0; k < addinrt::LegendStringTableView::kEntries; ++k)
    legends += after.legendStringTable().entry(k).stringText() + "\n";
  EXPECT_NE(legends.find("Y=1.000000+2.000000X+3.000000X^2@ r=1.000000"), std::string::npos) << legends;
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
}

TEST_F(InteractivePlotFitTest, AFitItsDoublesCannotHoldSaysSoInTheStatusLine) {
  // Entry 2 now a straight line at X = 1e6 .. 1e6 + 100, fitted by poly5.
  std::ofstream f(dir_ / "OFF.DAT", std::ios::binary);
  for (int i = 0; i < 200; ++i) f << 1e6 + i * 0.5 << " " << 3e6 + 1.5 * i + (i * 7919 % 1000) / 1000.0 << "\r\n";
  f.close();
  pc98::Memory m;
  state::HostSegment s(m, 0x1000);
  s.LoadImage(*config_.state);
  s.dataFileTable().entry(2).set_path("B:\\OFF.DAT");
  config_.state = s.Image();
  pc98::ExecResult r = Live("<DOWN>c5<SCREEN>qy");
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_TRUE(Has(screens_[0], 25, "fit 2 poly5: doubles off by ")) << screens_[0][24];
  EXPECT_TRUE(Has(screens_[0], 25, "Y range; set X expression to X-1000000")) << screens_[0][24];
  EXPECT_EQ(FitResult().fitKind(), 5);  // stored all the same
}

struct FakeGraphDisplay : graph::GraphDisplay {
  void ShowGraph(const std::function<graph::GraphView(int, int)>& render) override {
    // A resize asks for the graph again at the new size.
    shown.push_back(render(60, 20));
    shown.push_back(render(40, 12));
  }
  std::vector<graph::GraphView> shown;
};

TEST_F(InteractivePlotFitTest, PlotShowsTheGraphOnTheDisplayOrSaysItHasNone) {
  FakeGraphDisplay display;
  frontEnd_.graph = &display;
  // Plot by its letter, and by Enter on the bar; the same again without a display.
  pc98::ExecResult r = Live("p<SCREEN><F10><CR>qy");
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(display.shown.size(), 4u);
  EXPECT_EQ(display.shown[0].columns, 60);
  EXPECT_EQ(display.shown[1].rows, 12);
  const std::vector<std::string> lines = display.shown[0].Lines();
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_NE(all.find("quad"), std::string::npos) << all;  // the legend line
  // Braille dots of the first plot's colour.
  bool dots = false;
  for (const graph::GraphCell& c : display.shown[0].cells) {
    dots |= c.colour == graph::GraphColour(0) && c.glyph.size() == 3 && c.glyph[0] == '\xE2' &&
            (static_cast<uint8_t>(c.glyph[1]) & 0xFC) == 0xA0;
  }
  EXPECT_TRUE(dots) << all;
  EXPECT_TRUE(Has(screens_[0], 25, "Plot: 2 data file(s), entry 2:")) << screens_[0][24];

  // With no file that can be read there is no graph, and the line says why.
  pc98::Memory m;
  state::HostSegment none(m, 0x1000);
  none.LoadImage(*config_.state);
  none.dataFileTable().entry(1).set_path("B:\\GONE.DAT");
  config_.state = none.Image();
  screens_.clear();
  r = Live("p<SCREEN>qy");
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(display.shown.size(), 4u) << "nothing was shown";
  EXPECT_TRUE(Has(screens_[0], 25, "Plot: nothing to draw: entry 1: B:\\GONE.DAT: cannot be read")) << screens_[0][24];

  frontEnd_.graph = nullptr;
  screens_.clear();
  r = Live("p<SCREEN>qy");
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_TRUE(Has(screens_[0], 25, "Plot: the graph needs a terminal")) << screens_[0][24];
}

TEST(InteractiveScreenTest, HintsFitTheScreenAndEachBarItemHasItsLetter) {
  for (Focus f : {Focus::kFiles, Focus::kMenuBar, Focus::kPullDown, Focus::kDialog, Focus::kQuestion, Focus::kTyping,
                  Focus::kAddIn}) {
    EXPECT_LE(HintText(f).size(), 80u) << HintText(f);
  }
  for (int i = 0; i < kBarItems; ++i) {
    EXPECT_EQ(BarItemOfLetter(static_cast<uint8_t>(BarItemName(i)[0])), i) << BarItemName(i);
    EXPECT_EQ(BarItemOfLetter(static_cast<uint8_t>(BarItemName(i)[0] | 0x20)), i) << BarItemName(i);
  }
}

}  // namespace
}  // namespace host
