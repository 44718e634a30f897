#include "host/interactive_host.h"

#include <algorithm>
#include <cctype>

#include "addinrt/key_table.h"
#include "addinrt/key_translation.h"
#include "addinrt/service_args.h"
#include "graph/draw_commands.h"
#include "graph/graph_view.h"
#include "graph/plot_scene.h"
#include "pc98/sjis.h"

namespace host {
namespace {

using addinrt::ServiceArgsView;

// In the host's image segment: the argument block of its HostService
// calls, then the words the service answers through (the host's far
// entries lie below, at 0000h and 0010h).
constexpr uint16_t kArgsOffset = 0x40;
constexpr uint16_t kTopWord = 0x70, kCurrentWord = 0x72, kPointerXWord = 0x74,
                   kPointerYWord = 0x76, kKeyWord = 0x78, kDoubleClickByte = 0x7A,
                   kScratchWord = 0x7C;

// KeyCodes that come from a mouse handler rather than a key.
constexpr uint16_t kMouseSelect = 0x0D0D, kMouseMoved = 0x0100;
constexpr uint8_t kF10 = pc98::ext::kF1 + 9;

int Wrap(int v, int n) { return n <= 0 ? 0 : ((v % n) + n) % n; }

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

}  // namespace

InteractiveHost::InteractiveHost(pc98::Machine& machine, const state::HostSegment& segment,
                                 uint16_t image, StartAddIn start, graph::GraphDisplay* graph)
    : machine_(machine),
      segment_(segment),
      image_(image),
      start_(std::move(start)),
      graph_(graph),
      fitModels_(FitModelChoices()) {}

int InteractiveHost::FileCount() const {
  return std::clamp<int>(segment_.dataFileTable().count(), 0, addinrt::DataFileTableView::kMaxFiles);
}

void InteractiveHost::Service(uint16_t code, ListCall* call) {
  pc98::Memory& m = machine_.memory();
  auto at = [this](uint16_t off) { return pc98::FarPtr{image_, off}; };
  ServiceArgsView args(m, at(kArgsOffset));
  args.set_code(code);
  if (call != nullptr) {
    args.set_columns(call->columns);
    args.set_count(call->count);
    args.set_top(at(kTopWord));
    args.set_current(at(kCurrentWord));
    args.set_pointerX(at(kPointerXWord));
    args.set_pointerY(at(kPointerYWord));
    args.set_key(at(kKeyWord));
    args.set_doubleClick(at(kDoubleClickByte));
    args.set_area(call->area);
    args.set_parentArea(call->parentArea);
    args.set_listOptions(call->options);
    args.set_parentCurrent(call->parentCurrent);
    args.set_parentTop(0);
    args.set_parentColumns(call->parentColumns);
    m.SetWord(at(kTopWord), 0);
    m.SetWord(at(kCurrentWord), static_cast<uint16_t>(call->current));
    m.SetWord(at(kKeyWord), 0);
    m.SetByte(at(kDoubleClickByte), 0);
  } else {
    args.set_columns(0);
    args.set_count(0);
    for (auto set : {&ServiceArgsView::set_top, &ServiceArgsView::set_current,
                     &ServiceArgsView::set_pointerX, &ServiceArgsView::set_pointerY,
                     &ServiceArgsView::set_key, &ServiceArgsView::set_doubleClick}) {
      (args.*set)(at(kScratchWord));
    }
    args.ClearWindowFields();
  }
  machine_.FarCall(segment_.serviceSlot(), args.base());
  if (call != nullptr) call->current = static_cast<int16_t>(m.Word(at(kCurrentWord)));
}

uint16_t InteractiveHost::Wait(ListCall& call) {
  machine_.console().SetCursorOptions(0xC2);
  Service(addinrt::kServiceList, &call);
  uint16_t key = machine_.memory().Word({image_, kKeyWord});
  pc98::Keyboard& kb = machine_.keyboard();
  if (kb.KeyAvailable()) {
    CursorOff();
    key = kb.ReadByte();
    if (key == 0) key = static_cast<uint16_t>(kb.ReadByte() << 8);
    const uint8_t s = kb.ShiftState();
    key = addinrt::ResolveSpecialKey(key, s & pc98::kShiftBit, s & pc98::kCtrlBit,
                                     s & pc98::kGrphBit);
    CursorOn();
  }
  return key;
}

InteractiveHost::ListCall InteractiveHost::CallFor() const {
  ListCall c;
  if (view_.focus == Focus::kPullDown) {
    c.count = static_cast<uint16_t>(Menu().size());
    c.current = view_.pullItem;
    c.area = PullDownArea(Menu(), machine_.screen().columns, view_.pullMenu);
    c.parentArea = MenuBarArea();
    c.options = {1, 1, 1, 1};
    c.parentCurrent = static_cast<uint16_t>(view_.barItem);
    c.parentColumns = kBarItems;
  } else {
    // The bar takes clicks even while the keys move in the file list; a
    // press chooses at once.
    c.columns = kBarItems;
    c.count = kBarItems;
    c.current = view_.barItem;
    c.area = MenuBarArea();
    c.options = {1, 1, 0, 0};
  }
  return c;
}

bool InteractiveHost::FirstLetter(uint8_t ch) {
  ch = Upper(ch);
  if (ch < 0x20 || ch > 0x7E) return false;
  if (view_.focus == Focus::kPullDown) {
    const std::vector<AddInChoice>& menu = Menu();
    const int n = static_cast<int>(menu.size());
    for (int k = 1; k <= n; ++k) {
      int i = Wrap(view_.pullItem + k, n);
      if (Upper(static_cast<uint8_t>(menu[static_cast<size_t>(i)].name[0])) == ch) {
        view_.pullItem = i;
        return true;
      }
    }
    return false;
  }
  // From the file list the search starts at "Add-in", so A and Q find the
  // items that do something here.
  const int from = view_.focus == Focus::kFiles ? kBarAddIn - 1 : view_.barItem;
  for (int k = 1; k <= kBarItems; ++k) {
    int i = Wrap(from + k, kBarItems);
    if (Upper(static_cast<uint8_t>(BarItemName(i)[0])) == ch) {
      view_.barItem = i;
      view_.focus = Focus::kMenuBar;
      if (i == kBarAddIn) OpenPullDown(kBarAddIn);
      return true;
    }
  }
  return false;
}

InteractiveHost::Next InteractiveHost::ActOnBar() {
  switch (view_.barItem) {
    case kBarAddIn:
      OpenPullDown(kBarAddIn);
      return Next::kGoOn;
    case kBarPlot:
      return ShowGraph();
    case kBarFit:
      return OpenFitMenu();
    case kBarQuit:
      return Next::kQuit;
    default:
      view_.focus = Focus::kMenuBar;
      view_.status = std::string(BarItemName(view_.barItem)) +
                     pc98::Utf8ToSjis(": not in this stand-in, see Add-in  代役にはありません");
      return Next::kGoOn;
  }
}

InteractiveHost::Next InteractiveHost::StartChosen() {
  if (choices_.empty()) {
    view_.status = pc98::Utf8ToSjis("No add-in is there  アドインがありません");
    return Next::kGoOn;
  }
  const std::string name = choices_[static_cast<size_t>(view_.pullItem)].name;
  // The menu closes before the add-in opens its windows over the screen.
  view_.focus = Focus::kFiles;
  view_.status.clear();
  Draw();
  AddInEnd end = start_(name);
  if (!end.ok) return Next::kEnd;
  view_.status = name + ": exit code " + std::to_string(end.exitCode) +
                 (end.resident ? pc98::Utf8ToSjis(" (resident 常駐)") : "");
  return Next::kGoOn;
}

void InteractiveHost::OpenPullDown(int barItem) {
  if (view_.pullMenu != barItem) {
    view_.pullMenu = barItem;
    view_.pullItem = 0;
  }
  view_.focus = Focus::kPullDown;
}

InteractiveHost::Next InteractiveHost::ShowGraph() {
  view_.focus = Focus::kMenuBar;
  if (FileCount() == 0) {
    view_.status = pc98::Utf8ToSjis("Plot: no data file  データファイルがありません");
    return Next::kGoOn;
  }
  if (graph_ == nullptr) {
    // A scripted run has nothing to draw on.
    view_.status = pc98::Utf8ToSjis("Plot: the graph needs a terminal  グラフには端末が必要です");
    return Next::kGoOn;
  }
  const graph::PlotScene scene = graph::BuildPlotScene(segment_, machine_.files());
  graph_->ShowGraph([&scene](int columns, int rows) { return graph::RenderGraph(scene, columns, rows); });
  view_.focus = Focus::kFiles;  // back where the files are, as after an add-in
  view_.status = "Plot: " + std::to_string(scene.series.size()) + " data file(s)";
  for (const graph::PlotSeries& s : scene.series) {
    if (s.note.empty()) continue;
    view_.status += pc98::Utf8ToSjis(", entry " + std::to_string(s.entry) + ": " + s.note);
    break;
  }
  return Next::kGoOn;
}

InteractiveHost::Next InteractiveHost::OpenFitMenu() {
  if (FileCount() == 0) {
    view_.focus = Focus::kMenuBar;
    view_.status = pc98::Utf8ToSjis("Fit: no data file  データファイルがありません");
    return Next::kGoOn;
  }
  // The entry is the one chosen in the data-file window.
  ClampSelection(view_, FileCount(), FileListArea(machine_.screen()).height);
  OpenPullDown(kBarFit);
  return Next::kGoOn;
}

InteractiveHost::Next InteractiveHost::FitChosen() {
  const int entry = view_.selectedFile + 1;
  const std::string& model = fitModels_[static_cast<size_t>(view_.pullItem)].name;
  const graph::FitRequest request = graph::ParseFitModel(model).value_or(graph::FitRequest{});
  const util::Result<graph::LeastSquaresFit> fit =
      graph::FitEntry(segment_, machine_.files(), entry, request);
  view_.focus = Focus::kFiles;
  // Digits enough to read in the status line; FITLEGEND shows them all.
  view_.status = pc98::Utf8ToSjis(fit.ok() ? graph::FitSummary(entry, request, *fit, 6) : fit.error());
  return Next::kGoOn;
}

InteractiveHost::Next InteractiveHost::Act(uint16_t key, int current) {
  // What a mouse handler chose.
  if (view_.focus == Focus::kPullDown) {
    view_.pullItem = Wrap(current, static_cast<int>(Menu().size()));
  } else if (current >= 0 && current < kBarItems) {
    view_.barItem = current;
  }
  if (key == kMouseMoved) return Next::kGoOn;
  if (key == kMouseSelect) {
    if (view_.focus != Focus::kPullDown) return ActOnBar();
    return view_.pullMenu == kBarFit ? FitChosen() : StartChosen();
  }

  // As the add-ins translate keys: the host's KeyTable decides.
  const addinrt::KeyCodes k = segment_.keyTable().codes();
  const addinrt::TranslatedKey translated = addinrt::TranslateKey(key, k);
  const uint8_t ch = translated.ch;
  const bool menuKey = (ch == 0 && translated.scan == kF10) || translated.special;
  auto is = [&](addinrt::KeySlot slot) { return ch != 0 && ch == k[slot]; };

  switch (view_.focus) {
    case Focus::kFiles: {
      const int page = FileListArea(machine_.screen()).height;
      if (is(addinrt::kMoveUp)) --view_.selectedFile;
      else if (is(addinrt::kMoveDown)) ++view_.selectedFile;
      else if (is(addinrt::kRollUp)) view_.selectedFile -= page;
      else if (is(addinrt::kRollDown)) view_.selectedFile += page;
      else if (is(addinrt::kHomePosition)) view_.selectedFile = 0;
      else if (is(addinrt::kFinalPosition)) view_.selectedFile = FileCount() - 1;
      else if (is(addinrt::kSelectMenu) || menuKey) view_.focus = Focus::kMenuBar;
      else FirstLetter(ch);
      return Next::kGoOn;
    }
    case Focus::kMenuBar:
      if (is(addinrt::kMoveLeft)) view_.barItem = Wrap(view_.barItem - 1, kBarItems);
      else if (is(addinrt::kMoveRight)) view_.barItem = Wrap(view_.barItem + 1, kBarItems);
      else if (is(addinrt::kSelectMenu) || is(addinrt::kMoveDown)) return ActOnBar();
      else if (is(addinrt::kCloseWindow) || menuKey) view_.focus = Focus::kFiles;
      else FirstLetter(ch);
      return Next::kGoOn;
    case Focus::kPullDown: {
      const int n = static_cast<int>(Menu().size());
      if (is(addinrt::kMoveUp)) view_.pullItem = Wrap(view_.pullItem - 1, n);
      else if (is(addinrt::kMoveDown)) view_.pullItem = Wrap(view_.pullItem + 1, n);
      else if (is(addinrt::kHomePosition)) view_.pullItem = 0;
      else if (is(addinrt::kFinalPosition)) view_.pullItem = std::max(n - 1, 0);
      else if (is(addinrt::kSelectMenu)) return view_.pullMenu == kBarFit ? FitChosen() : StartChosen();
      else if (is(addinrt::kCloseWindow)) view_.focus = Focus::kMenuBar;
      else if (menuKey) view_.focus = Focus::kFiles;
      else if (is(addinrt::kMoveLeft) || is(addinrt::kMoveRight)) {
        view_.barItem = Wrap(view_.barItem + (is(addinrt::kMoveLeft) ? -1 : 1), kBarItems);
        view_.focus = Focus::kMenuBar;
      } else {
        FirstLetter(ch);
      }
      return Next::kGoOn;
    }
  }
  return Next::kGoOn;
}

void InteractiveHost::Draw() {
  ClampSelection(view_, FileCount(), FileListArea(machine_.screen()).height);
  DrawInteractiveScreen(machine_.console(), segment_, view_, Menu());
}

bool InteractiveHost::Run() {
  choices_ = AddInChoices(machine_.processes().Names());
  Draw();
  for (;;) {
    // The person has gone (the terminal hung up): as "Quit".
    const pc98::InputSource* input = machine_.inputSource();
    if (input != nullptr && input->Ended()) return true;
    ListCall call = CallFor();
    const uint16_t key = Wait(call);
    if (key == 0) continue;
    CursorOff();
    switch (Act(key, call.current)) {
      case Next::kQuit: return true;
      case Next::kEnd: return false;
      case Next::kGoOn: break;
    }
    Draw();
    CursorOn();
  }
}

}  // namespace host
