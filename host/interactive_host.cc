#include "host/interactive_host.h"

#include "addinrt/key_table.h"
#include "addinrt/key_translation.h"
#include "addinrt/service_args.h"
#include "addinrt/sjis_text.h"
#include "graph/draw_commands.h"
#include "graph/graph_view.h"
#include "graph/plot_scene.h"
#include "host/addin_menu.h"
#include "host/axis_menu.h"
#include "host/data_menu.h"
#include "host/file_menu.h"
#include "host/fit_menu.h"
#include "host/help_lines.h"
#include "host/legend_menu.h"
#include "host/menu_parts.h"
#include "host/plot_progress.h"
#include "pc98/sjis.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using util::Utf8ToCp932;

// KeyCodes that come from a mouse handler rather than a key.
constexpr uint16_t kMouseSelect = 0x0D0D, kMouseMoved = 0x0100;
constexpr uint8_t kF10 = pc98::ext::kF1 + 9;

int Wrap(int v, int n) { return n <= 0 ? 0 : ((v % n) + n) % n; }

bool HasPullDown(int item) {
  return item == kBarFile || item == kBarFit || item == kBarAxis || item == kBarLegend || item == kBarAddIn;
}

}  // namespace

// The machine's input while the host's screen lives: its source's, with
// Ctrl+C answered at every wait for a key.
class InteractiveHost::InterruptWatch : public pc98::InputSource {
 public:
  InterruptWatch(InteractiveHost& host, pc98::InputSource& source) : host_(host), source_(source) {}
  void Idle(pc98::Machine& machine) override {
    source_.Idle(machine);
    if (source_.TakeInterrupt()) host_.OnInterrupt();
  }
  void TimePassed(pc98::Machine& machine) override { source_.TimePassed(machine); }
  bool Ended() const override { return source_.Ended(); }
  // For a wait of the host's that is no key's (a long read), which
  // answers it itself.
  bool TakeInterrupt() override { return source_.TakeInterrupt(); }

 private:
  InteractiveHost& host_;
  pc98::InputSource& source_;
};

InteractiveHost::InteractiveHost(pc98::Machine& machine, HostNumbers self, StartAddIn start, const FrontEnd& frontEnd)
    : machine_(machine),
      segment_(machine.memory(), self.dataSeg),
      psp_(self.psp),
      start_(std::move(start)),
      graph_(frontEnd.graph),
      help_(frontEnd.help) {}

InteractiveHost::~InteractiveHost() {
  if (help_ != nullptr) {
    help_->SetSource(nullptr);
    help_->SetStatusSource(nullptr);
  }
}

void InteractiveHost::Link() {
  rt_->HostHandshake({std::to_string(psp_), std::to_string(segment_.segment())});
  rt_->keys().LoadHostKeyTable();
}

uint16_t InteractiveHost::Wait(int& current) {
  // The bar takes clicks even while the keys move in the file list; a
  // press chooses at once.
  const addinrt::ServiceWindow window = rt_->windows().serviceWindow();
  addinrt::ServicePosition pos{0, view_.barItem};
  rt_->keys().SetCursorOptions(addinrt::kCursorHiddenSecondForm);
  rt_->link().CallHostService(addinrt::kServiceList, kBarItems, kBarItems, window, pos);
  current = pos.current;
  return rt_->keys().KeyAfterService().key;
}

bool InteractiveHost::ConfirmQuit() {
  asking_ = true;
  const bool yes = AskYesNo(*ctx_, BarItemColumn(kBarQuit) - 12, 3, "Quit Kurvex? (Y/N)");
  asking_ = false;
  return yes;
}

void InteractiveHost::OnInterrupt() {
  // What was typed before Ctrl+C goes with it.
  machine_.keyboard().Flush();
  if (asking_) throw Interrupted{false};
  if (!running_.empty()) {
    // The add-in ends here; the host asks once it is back.
    stopped_ = running_;
    machine_.processes().Exit(0);
  }
  // Over whatever of the host's own waits; after N that wait goes on.
  if (ConfirmQuit()) throw Interrupted{true};
}

bool InteractiveHost::AfterStop() {
  ctx_->SetStatus(Utf8ToCp932(stopped_ + ": stopped by Ctrl+C  中止しました"));
  stopped_.clear();
  view_.focus = Focus::kFiles;
  Draw();
  return ConfirmQuit();
}

InteractiveHost::Next InteractiveHost::ShowGraph(const std::string& who) {
  view_.focus = Focus::kFiles;
  if (ctx_->FileCount() == 0) {
    ctx_->SetStatus(Utf8ToCp932(who + ": no data file  データファイルがありません"));
    return Next::kGoOn;
  }
  if (graph_ == nullptr) {
    // A scripted run has nothing to draw on.
    ctx_->SetStatus(Utf8ToCp932(who + ": the graph needs a terminal  グラフには端末が必要です"));
    return Next::kGoOn;
  }
  // A read that takes longer than half a second shows its bar in the
  // status line; the close-window key stops it.
  const int width = machine_.screen().columns - 1;
  StatusLineProgress bar(
      machine_, rt_->keys().keyMap(), who + ":",
      [this](const std::string& text) {
        ctx_->SetStatus(text);
        Draw();
      },
      width);
  graph::DelayedProgress delayed(bar);
  graph::SceneOptions options;
  options.exact = false;  // the braille graph's nearest is enough
  options.progress = &delayed;
  options.fitted = &ctx_->lastFit();
  const graph::PlotScene scene = graph::BuildPlotScene(segment_, machine_.files(), options);
  if (bar.interrupted()) {
    // Ctrl+C asks, as at any other wait of the host's.
    ctx_->SetStatus(Utf8ToCp932(who + ": stopped by Ctrl+C, nothing drawn  中止しました"));
    Draw();
    return ConfirmQuit() ? Next::kQuit : Next::kGoOn;
  }
  if (scene.cancelled || bar.stopped()) {
    ctx_->SetStatus(Utf8ToCp932(who + ": stopped, nothing drawn  中止しました"));
    return Next::kGoOn;
  }
  if (!scene.failed.ok()) {
    ctx_->SetStatus(Utf8ToCp932(who + ": " + scene.failed.message()));
    return Next::kGoOn;
  }
  if (util::Status drawable = graph::SomethingToDraw(scene); !drawable.ok()) {
    ctx_->SetStatus(Utf8ToCp932(who + ": " + drawable.message()));
    return Next::kGoOn;
  }
  graph_->ShowGraph([&scene](int columns, int rows) { return graph::RenderGraph(scene, columns, rows); });
  std::string status = who + ": " + std::to_string(scene.series.size()) + " data file(s)";
  for (const graph::PlotSeries& s : scene.series) {
    if (s.note.empty()) continue;
    status += ", entry " + std::to_string(s.entry) + ": " + s.note;
    break;
  }
  ctx_->SetStatus(Utf8ToCp932(status));
  return Next::kGoOn;
}

InteractiveHost::Next InteractiveHost::Item(int barItem, MenuEnd& end) {
  MenuContext& ctx = *ctx_;
  int& last = last_[barItem];
  switch (barItem) {
    case kBarFile: end = RunFileMenu(ctx, last); break;
    case kBarData: end = RunDataDialog(ctx); break;
    case kBarPlot: end = MenuEnd::kDone; return ShowGraph("Plot");
    case kBarFit: end = RunFitMenu(ctx, last); break;
    case kBarAxis: end = RunAxisMenu(ctx, last); break;
    case kBarLegend: end = RunLegendMenu(ctx, last); break;
    case kBarAddIn: end = RunAddInMenu(ctx, last, machine_.processes().Names()); break;
    case kBarQuit: end = MenuEnd::kDone; return ConfirmQuit() ? Next::kQuit : Next::kGoOn;
  }
  return end == MenuEnd::kEndHost ? Next::kEnd : Next::kGoOn;
}

InteractiveHost::Next InteractiveHost::Open(int barItem) {
  for (;;) {
    view_.barItem = barItem;
    view_.focus = HasPullDown(barItem) ? Focus::kPullDown : Focus::kMenuBar;
    Draw();
    MenuEnd end = MenuEnd::kDone;
    const Next next = Item(barItem, end);
    if (next != Next::kGoOn) return next;
    if (end == MenuEnd::kLeft || end == MenuEnd::kRight) {
      // Along the bar, as the add-ins' pull-downs go; an item without one
      // is only chosen.
      barItem = Wrap(barItem + (end == MenuEnd::kLeft ? -1 : 1), kBarItems);
      if (HasPullDown(barItem)) continue;
      view_.barItem = barItem;
      view_.focus = Focus::kMenuBar;
      return Next::kGoOn;
    }
    view_.focus = end == MenuEnd::kClosed ? Focus::kMenuBar : Focus::kFiles;
    if (ctx_->TakeGraphRequest()) {
      const std::string status = ctx_->status();
      const Next next = ShowGraph("CALC");
      ctx_->SetStatus(status);
      return next;
    }
    return Next::kGoOn;
  }
}

InteractiveHost::Next InteractiveHost::Act(uint16_t key, int current) {
  // What a mouse handler chose on the bar.
  if (current >= 0 && current < kBarItems) view_.barItem = current;
  if (key == kMouseMoved) return Next::kGoOn;
  if (key == kMouseSelect) return Open(view_.barItem);

  // As the add-ins translate keys: the host's KeyTable decides.
  const addinrt::KeyCodes& k = rt_->keys().keyMap();
  const addinrt::TranslatedKey translated = addinrt::TranslateKey(key, k);
  const uint8_t ch = translated.ch;
  const bool menuKey = (ch == 0 && translated.scan == kF10) || translated.special;
  auto is = [&](addinrt::KeySlot slot) { return ch != 0 && ch == k[slot]; };
  const int letter = ch >= 0x20 && ch < 0x7F ? BarItemOfLetter(ch) : -1;

  if (view_.focus == Focus::kFiles) {
    const int page = FileListArea(machine_.screen()).height;
    const int selected = ctx_->selected();
    if (is(addinrt::kMoveUp))
      ctx_->Select(selected - 1);
    else if (is(addinrt::kMoveDown))
      ctx_->Select(selected + 1);
    else if (is(addinrt::kRollUp))
      ctx_->Select(selected - page);
    else if (is(addinrt::kRollDown))
      ctx_->Select(selected + page);
    else if (is(addinrt::kHomePosition))
      ctx_->Select(0);
    else if (is(addinrt::kFinalPosition))
      ctx_->Select(ctx_->FileCount() - 1);
    else if (is(addinrt::kSelectMenu) || menuKey)
      view_.focus = Focus::kMenuBar;
    else if (letter >= 0)
      return Open(letter);
    return Next::kGoOn;
  }
  if (is(addinrt::kMoveLeft))
    view_.barItem = Wrap(view_.barItem - 1, kBarItems);
  else if (is(addinrt::kMoveRight))
    view_.barItem = Wrap(view_.barItem + 1, kBarItems);
  else if (is(addinrt::kSelectMenu) || is(addinrt::kMoveDown))
    return Open(view_.barItem);
  else if (is(addinrt::kCloseWindow) || menuKey)
    view_.focus = Focus::kFiles;
  else if (letter >= 0)
    return Open(letter);
  return Next::kGoOn;
}

void InteractiveHost::Draw() {
  view_.selectedFile = std::max(ctx_->selected(), 0);
  ClampSelection(view_, ctx_->FileCount(), FileListArea(machine_.screen()).height);
  ctx_->Select(view_.selectedFile);
  view_.status = ctx_->status();
  view_.statusPosted = ctx_->TakeStatusPosted();
  DrawInteractiveScreen(machine_.console(), segment_, view_);
}

std::string InteractiveHost::HelpLine() {
  const WaitSnapshot wait = ReadWait(machine_);
  if (!running_.empty()) return AddInHelp(running_, wait);
  if (!ctx_->help().empty()) return ListHelp(ctx_->help(), wait);
  if (wait.code != addinrt::kServiceList || wait.count != kBarItems) return AddInHelp("", wait);
  if (view_.focus == Focus::kFiles) {
    return "Up/Down choose a data file, Enter or F10 the menu bar; F File, D Data, P Plot, C Curve, "
           "A Axis, L Legend, R Run an add-in, Q Quit";
  }
  return BarItemHelp(view_.barItem) + "  (Left/Right move, Enter opens, Esc back)";
}

std::string InteractiveHost::WholeStatus() {
  // An add-in's windows may lie over the status row.
  if (!running_.empty() || !ctx_) return "";
  return pc98::SjisToUtf8(StatusLineText(view_, segment_));
}

bool InteractiveHost::Run() {
  // Ctrl+C is taken at every wait while the host's screen lives.
  pc98::InputSource* source = machine_.inputSource();
  std::optional<InterruptWatch> watch;
  if (source != nullptr) {
    watch.emplace(*this, *source);
    machine_.SetInputSource(&*watch);
  }
  struct PutBack {
    pc98::Machine& machine;
    pc98::InputSource* source;
    ~PutBack() { machine.SetInputSource(source); }
  } putBack{machine_, source};
  try {
    return RunScreen();
  } catch (const Interrupted& interrupted) {
    abandoned_ = !interrupted.quit;
    return true;
  }
}

bool InteractiveHost::RunScreen() {
  rt_ = std::make_unique<addinrt::Runtime>(machine_);
  Link();
  // The bar is the window the pull-downs hang from, as in an add-in's
  // menus: a mouse handler finds its items as their parent.
  const addinrt::ScreenArea bar = MenuBarArea();
  rt_->windows().UseHostColors(addinrt::color_offset::kMainMenu);
  rt_->lists().SetListOptions(1, 1, 0, 0);
  rt_->windows().OpenWindow(bar.column, bar.row, bar.width, bar.height);
  StartAddIn start = [this](const std::string& name) {
    // The host's screen as it is, without a menu, under the add-in.
    view_.focus = Focus::kAddIn;
    Draw();
    running_ = name;
    AddInEnd end = start_(name);
    running_.clear();
    if (end.ok) Link();
    return end;
  };
  ctx_.emplace(*rt_, machine_, segment_, start);
  if (help_ != nullptr) {
    help_->SetSource([this] { return HelpLine(); });
    help_->SetStatusSource([this] { return WholeStatus(); });
  }
  Draw();
  for (;;) {
    // The person has gone (the terminal hung up): as "Quit".
    const pc98::InputSource* input = machine_.inputSource();
    if (input != nullptr && input->Ended()) return true;
    int current = view_.barItem;
    const uint16_t key = Wait(current);
    if (key == 0) continue;
    rt_->keys().CursorOff();
    const Next next = Act(key, current);
    if (next == Next::kGoOn && !stopped_.empty() && AfterStop()) return true;
    switch (next) {
      case Next::kQuit: return true;
      case Next::kEnd: return false;
      case Next::kGoOn: break;
    }
    Draw();
    rt_->keys().CursorOn();
  }
}

}  // namespace host
