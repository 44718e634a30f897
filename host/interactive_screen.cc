#include "host/interactive_screen.h"

#include <algorithm>

#include "calc/plot_kinds.h"
#include "host/host_screen.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using addinrt::ColorSet;
using util::Utf8ToCp932;
namespace co = addinrt::color_offset;

constexpr const std::string_view* kBarNames = kBarItemNames;
static_assert(std::size(kBarItemNames) == kBarItems);
constexpr const char* kBarHelp[kBarItems] = {
    "File: open a data file, load or save a parameter file, export the graph, remove a data file",
    "Data: the chosen data file's path, columns, expressions, legend, plot kind, lines and axes",
    "Plot: the graph of every data file over the whole terminal",
    "Curve: a least-squares fit of the chosen data file",
    "Axis: the four axes, automatic or fixed, their range, ticks and log scale",
    "Legend: the legend strings shown on the graph",
    "Run: start an add-in (FFT, CALC, PRMCONV, FITLEGEND, COLOR, KEY, MOUSE)",
    "Quit: end the host",
};

// The PC-98's single-cell arrows.
constexpr std::string_view kUpDown = "\x1E\x1F", kLeftRight = "\x1D\x1C";

// The single words of ColorTable used here.
constexpr int kStatusWord = 0, kDetailsWord = 14, kHintWord = 16;

void WriteAt(pc98::Console& c, int col, int row, uint16_t attr, std::string_view bytes) {
  c.GotoXY(col, row);
  c.SetAttribute(attr);
  c.Write(bytes);
}

// Like FitText, but the arrow codes stay.
std::string FitHint(std::string sjis, int width) {
  if (static_cast<int>(sjis.size()) > width) sjis = FitText(sjis, width);
  sjis.resize(static_cast<size_t>(width), ' ');
  return sjis;
}

void DrawBar(pc98::Console& c, const ColorSet& colors, const InteractiveView& view, int columns) {
  WriteAt(c, 1, 1, colors[ColorSet::kBackGround], std::string(static_cast<size_t>(columns), ' '));
  WriteAt(c, 2, 1, colors[ColorSet::kBackGround], "Kurvex");
  for (int i = 0; i < kBarItems; ++i) {
    const int col = kBarColumn + i * kBarSlot;
    std::string_view name = kBarNames[i];
    const bool barChosen = view.focus != Focus::kFiles && view.focus != Focus::kAddIn;
    if (barChosen && i == view.barItem) {
      WriteAt(c, col, 1, colors[ColorSet::kSelectBar], name);
    } else {
      WriteAt(c, col, 1, colors[ColorSet::kFirstLetter], name.substr(0, 1));
      WriteAt(c, col + 1, 1, colors[ColorSet::kBackGround], name.substr(1));
    }
  }
}

void DrawFiles(pc98::Console& c, const state::HostSegment& segment, const InteractiveView& view) {
  const pc98::ScreenGeometry& g = c.geometry();
  const addinrt::ScreenArea area = FileListArea(g);
  const ColorSet colors = segment.colorTable().set(co::kFileWindow);
  std::vector<std::string> rows = DataFileLines(segment.dataFileTable(), area.width);
  for (int k = 0; k < area.height; ++k) {
    const int file = view.fileTop + k;
    const bool there = file < static_cast<int>(rows.size());
    const uint16_t attr =
        there && file == view.selectedFile ? colors[ColorSet::kSelectBar] : colors[ColorSet::kBackGround];
    WriteAt(c, area.column, area.row + k, attr, there ? rows[static_cast<size_t>(file)] : std::string(area.width, ' '));
  }
  std::string details;
  if (view.selectedFile < static_cast<int>(rows.size())) {
    details = DataFileDetails(segment.dataFileTable().entry(view.selectedFile + 1), g.columns - 2);
  }
  WriteAt(c, 2, g.lines - 1, segment.colorTable().word(kDetailsWord), FitText(details, g.columns - 2));
}

}  // namespace

std::string_view BarItemName(int item) { return item >= 0 && item < kBarItems ? kBarNames[item] : std::string_view(); }

int BarItemOfLetter(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 32);
  for (int i = 0; i < kBarItems; ++i) {
    if (static_cast<uint8_t>(kBarNames[i][0]) == ch) return i;
  }
  return -1;
}

std::string BarItemHelp(int item) { return item >= 0 && item < kBarItems ? kBarHelp[item] : ""; }

addinrt::ScreenArea MenuBarArea() { return {kBarColumn, 1, 1, kBarItems * kBarSlot}; }

addinrt::ScreenArea FileListArea(const pc98::ScreenGeometry& g) {
  // The window of the host screen: frame rows 3 and lines - 2.
  return {2, 4, static_cast<uint8_t>(g.lines - 6), static_cast<uint8_t>(g.columns - 2)};
}

std::string HintText(Focus focus) {
  switch (focus) {
    case Focus::kFiles:
      return " " + std::string(kUpDown) + Utf8ToCp932(" file ファイル   Enter/F10 menu メニュー   ") +
             Utf8ToCp932("letter opens 頭文字   Q quit 終了");
    case Focus::kMenuBar:
      return " " + std::string(kLeftRight) + Utf8ToCp932(" choose 選択   Enter open 決定   ") +
             Utf8ToCp932("Esc back 戻る   letter 頭文字");
    case Focus::kPullDown:
      return " " + std::string(kUpDown) + Utf8ToCp932(" choose 選択   Enter take 決定   Esc close 閉じる   ") +
             std::string(kLeftRight) + Utf8ToCp932(" menus 隣へ");
    case Focus::kDialog:
      return " " + std::string(kUpDown) + Utf8ToCp932(" choose 選択   Enter take 決定   Esc close 閉じる");
    case Focus::kQuestion: return Utf8ToCp932(" Y yes はい   N or Esc no いいえ");
    case Focus::kTyping: return Utf8ToCp932(" type 入力   Enter take 決定   Esc cancel 取消");
    case Focus::kAddIn: return Utf8ToCp932(" an add-in runs: its own keys アドイン実行中   Ctrl+C stops it 中止");
  }
  return "";
}

std::string DataFileDetails(const addinrt::DataFileEntryView& e, int width) {
  const int kind = e.plotType();
  std::string name;
  if (kind >= 0 && kind < addinrt::DataFileEntryView::kPlotKinds) {
    name = calc::PlotKindName(kind);
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  std::string x = e.xExpression().empty() ? "%0" + std::to_string(e.xColumn()) : e.xExpression();
  std::string y = e.yExpression().empty() ? "%0" + std::to_string(e.yColumn()) : e.yExpression();
  std::string text = "Plot kind " + std::to_string(kind) + (name.empty() ? "" : " " + name) + "   X=" + x + "   Y=" + y;
  return FitText(text, width);
}

std::string StatusLineText(const InteractiveView& view, const state::HostSegment& segment) {
  std::string status = view.status.empty() ? "" : " " + view.status + "  ";
  return status + " Work directory: " + segment.hostInfo().workDirectory();
}

void ClampSelection(InteractiveView& view, int fileCount, int visibleRows) {
  view.selectedFile = std::clamp(view.selectedFile, 0, std::max(fileCount - 1, 0));
  if (view.selectedFile < view.fileTop) view.fileTop = view.selectedFile;
  if (visibleRows > 0 && view.selectedFile >= view.fileTop + visibleRows) {
    view.fileTop = view.selectedFile - visibleRows + 1;
  }
  view.fileTop = std::clamp(view.fileTop, 0, std::max(fileCount - visibleRows, 0));
}

void DrawHintRow(pc98::Console& console, const state::HostSegment& segment, Focus focus) {
  WriteAt(console, 1, 2, segment.colorTable().word(kHintWord), FitHint(HintText(focus), console.geometry().columns));
}

void DrawInteractiveScreen(pc98::Console& console, const state::HostSegment& segment, const InteractiveView& view) {
  const pc98::ScreenGeometry& g = console.geometry();
  DrawHostScreen(console, segment);
  addinrt::ColorTableView colors = segment.colorTable();
  DrawBar(console, colors.set(co::kMainMenu), view, g.columns);
  DrawHintRow(console, segment, view.focus);
  DrawFiles(console, segment, view);
  WriteAt(console, 1, g.lines, colors.word(kStatusWord), FitText(StatusLineText(view, segment), g.columns - 1));
  console.SetAttribute(0x000F);
  if (view.focus == Focus::kMenuBar && !view.statusPosted) {
    console.GotoXY(kBarColumn + view.barItem * kBarSlot, 1);
  } else {
    console.GotoXY(1, g.lines);
  }
}

}  // namespace host
