#include "host/interactive_screen.h"

#include <algorithm>

#include "calc/plot_kinds.h"
#include "host/host_screen.h"
#include "graph/least_squares.h"
#include "pc98/sjis.h"

namespace host {
namespace {

using addinrt::ColorSet;
namespace co = addinrt::color_offset;

constexpr std::string_view kBarNames[kBarItems] = {"File", "Data", "Plot", "Fit",
                                                   "Axis", "Legend", "Add-in", "Quit"};

struct KnownAddIn {
  const char* name;
  const char* what;
};
constexpr KnownAddIn kKnownAddIns[] = {
    {"FFT", "Fourier transform"},      {"CALC", "Function data"},
    {"PRMCONV", "Load a PRM/DPM file"}, {"FITLEGEND", "Fit result to legend"},
    {"COLOR", "Screen colours"},        {"KEY", "Key assignment"},
    {"MOUSE", "Mouse (stays resident)"},
};
constexpr int kChoiceNameWidth = 10;

// The PC-98's single-cell arrows.
constexpr std::string_view kUpDown = "\x1E\x1F", kLeftRight = "\x1D\x1C";

// The single-width frame characters of the host's windows.
constexpr char kTopLeft = '\x98', kTopRight = '\x99', kBottomLeft = '\x9A',
               kBottomRight = '\x9B', kHorizontal = '\x95', kVertical = '\x96';

// The single words of ColorTable used here.
constexpr int kStatusWord = 0, kDetailsWord = 14, kHintWord = 16;

void WriteAt(pc98::Console& c, int col, int row, uint16_t attr, std::string_view bytes) {
  c.GotoXY(col, row);
  c.SetAttribute(attr);
  c.Write(bytes);
}

std::string Sjis(std::string_view utf8) { return pc98::Utf8ToSjis(utf8); }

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
    if (view.focus != Focus::kFiles && i == view.barItem) {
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
    const uint16_t attr = there && file == view.selectedFile ? colors[ColorSet::kSelectBar]
                                                             : colors[ColorSet::kBackGround];
    WriteAt(c, area.column, area.row + k, attr,
            there ? rows[static_cast<size_t>(file)] : std::string(area.width, ' '));
  }
  std::string details;
  if (view.selectedFile < static_cast<int>(rows.size())) {
    details = DataFileDetails(segment.dataFileTable().entry(view.selectedFile + 1), g.columns - 2);
  }
  WriteAt(c, 2, g.lines - 1, segment.colorTable().word(kDetailsWord),
          FitText(details, g.columns - 2));
}

void DrawPullDown(pc98::Console& c, const state::HostSegment& segment, const InteractiveView& view,
                  const std::vector<AddInChoice>& choices) {
  const addinrt::ScreenArea a = PullDownArea(choices, c.geometry().columns, view.pullMenu);
  const ColorSet colors = segment.colorTable().set(co::kMenuA);
  const int left = a.column - 1, right = a.column + a.width, top = a.row - 1,
            bottom = a.row + a.height;
  const uint16_t frame = colors[ColorSet::kFrame];
  c.SetKanji(false);
  WriteAt(c, left, top, frame, std::string(1, kTopLeft) + std::string(a.width, kHorizontal) + kTopRight);
  for (int row = a.row; row < bottom; ++row) {
    WriteAt(c, left, row, frame, std::string(1, kVertical));
    WriteAt(c, right, row, frame, std::string(1, kVertical));
  }
  WriteAt(c, left, bottom, frame,
          std::string(1, kBottomLeft) + std::string(a.width, kHorizontal) + kBottomRight);
  c.SetKanji(true);
  const std::string title =
      view.pullMenu == kBarFit
          ? Sjis(" Fit entry " + std::to_string(view.selectedFile + 1) + " フィット ")
          : Sjis(" Add-in アドイン ");
  WriteAt(c, a.column + 1, top, colors[ColorSet::kUpperTitle], title);
  for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
    std::string text = " " + FitText(choices[static_cast<size_t>(i)].label, a.width - 1);
    if (i == view.pullItem) {
      WriteAt(c, a.column, a.row + i, colors[ColorSet::kSelectBar], text);
    } else {
      WriteAt(c, a.column, a.row + i, colors[ColorSet::kBackGround], text.substr(0, 1));
      WriteAt(c, a.column + 1, a.row + i, colors[ColorSet::kFirstLetter], text.substr(1, 1));
      WriteAt(c, a.column + 2, a.row + i, colors[ColorSet::kBackGround], text.substr(2));
    }
  }
}

}  // namespace

std::string_view BarItemName(int item) {
  return item >= 0 && item < kBarItems ? kBarNames[item] : std::string_view();
}

addinrt::ScreenArea MenuBarArea() {
  return {kBarColumn, 1, 1, kBarItems * kBarSlot};
}

std::vector<AddInChoice> AddInChoices(const std::vector<std::string>& registered) {
  std::vector<AddInChoice> out;
  for (const KnownAddIn& k : kKnownAddIns) {
    if (std::find(registered.begin(), registered.end(), k.name) == registered.end()) continue;
    std::string name = k.name;
    name.resize(kChoiceNameWidth, ' ');
    out.push_back({k.name, name + k.what});
  }
  return out;
}

std::vector<AddInChoice> FitModelChoices() {
  std::vector<AddInChoice> out;
  auto add = [&out](std::string name, const std::string& what) {
    std::string label = name;
    label.resize(kChoiceNameWidth, ' ');
    out.push_back({std::move(name), label + what});
  };
  for (int d = 1; d <= graph::kMaxPolynomialDegree; ++d) {
    add(graph::FitModelName({graph::FitModel::kPolynomial, d}), "Polynomial of degree " + std::to_string(d));
  }
  add(graph::FitModelName({graph::FitModel::kPower, 1}), "EXP(p0 + p1 LN(X))");
  add(graph::FitModelName({graph::FitModel::kExponential, 1}), "EXP(p0 + p1 X)");
  add(graph::FitModelName({graph::FitModel::kLogarithmic, 1}), "p0 + p1 LN(X)");
  return out;
}

addinrt::ScreenArea FileListArea(const pc98::ScreenGeometry& g) {
  // The window of the host screen: frame rows 3 and lines - 2.
  return {2, 4, static_cast<uint8_t>(g.lines - 6), static_cast<uint8_t>(g.columns - 2)};
}

addinrt::ScreenArea PullDownArea(const std::vector<AddInChoice>& choices, int columns,
                                 int barItem) {
  size_t widest = 0;
  for (const AddInChoice& c : choices) widest = std::max(widest, c.label.size());
  const int width = static_cast<int>(widest) + 2;
  int column = kBarColumn + barItem * kBarSlot;
  column = std::min(column, columns - width);  // the right frame stays on the screen
  // Below the hint row, over the top of the data-file window.
  const size_t rows = std::max<size_t>(choices.size(), 1);
  return {static_cast<uint8_t>(column), 4, static_cast<uint8_t>(rows), static_cast<uint8_t>(width)};
}

std::string HintText(Focus focus, int pullMenu) {
  switch (focus) {
    case Focus::kFiles:
      return " " + std::string(kUpDown) + Sjis(" file ファイル   Enter/F10 menu メニュー   ") +
             Sjis("A add-in アドイン   Q quit 終了");
    case Focus::kMenuBar:
      return " " + std::string(kLeftRight) + Sjis(" choose 選択   Enter open 決定   ") +
             Sjis("Esc back 戻る   letter 頭文字");
    case Focus::kPullDown:
      return " " + std::string(kUpDown) +
             Sjis(pullMenu == kBarFit ? " model モデル   Enter fit 実行   "
                                      : " choose 選択   Enter start 起動   ") +
             Sjis("Esc close 閉じる   ") + std::string(kLeftRight) + Sjis(" menus 隣へ");
  }
  return "";
}

std::string DataFileDetails(const addinrt::DataFileEntryView& e, int width) {
  const int kind = e.plotType();
  std::string name;
  if (kind >= 0 && kind < calc::kPlotKindCount) {
    name = calc::PlotKindName(kind);
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  std::string x = e.xExpression().empty() ? "%0" + std::to_string(e.xColumn()) : e.xExpression();
  std::string y = e.yExpression().empty() ? "%0" + std::to_string(e.yColumn()) : e.yExpression();
  std::string text = "Plot kind " + std::to_string(kind) + (name.empty() ? "" : " " + name) +
                     "   X=" + x + "   Y=" + y;
  return FitText(text, width);
}

void ClampSelection(InteractiveView& view, int fileCount, int visibleRows) {
  view.selectedFile = std::clamp(view.selectedFile, 0, std::max(fileCount - 1, 0));
  if (view.selectedFile < view.fileTop) view.fileTop = view.selectedFile;
  if (visibleRows > 0 && view.selectedFile >= view.fileTop + visibleRows) {
    view.fileTop = view.selectedFile - visibleRows + 1;
  }
  view.fileTop = std::clamp(view.fileTop, 0, std::max(fileCount - visibleRows, 0));
}

void DrawInteractiveScreen(pc98::Console& console, const state::HostSegment& segment,
                           const InteractiveView& view, const std::vector<AddInChoice>& choices) {
  const pc98::ScreenGeometry& g = console.geometry();
  DrawHostScreen(console, segment);
  addinrt::ColorTableView colors = segment.colorTable();
  DrawBar(console, colors.set(co::kMainMenu), view, g.columns);
  WriteAt(console, 1, 2, colors.word(kHintWord), FitHint(HintText(view.focus, view.pullMenu), g.columns));
  DrawFiles(console, segment, view);
  std::string status = view.status.empty() ? "" : " " + view.status + "  ";
  status += " Work directory: " + segment.hostInfo().workDirectory();
  WriteAt(console, 1, g.lines, colors.word(kStatusWord), FitText(status, g.columns - 1));
  if (view.focus == Focus::kPullDown) DrawPullDown(console, segment, view, choices);
  console.SetAttribute(0x000F);
  console.GotoXY(1, g.lines);
}

}  // namespace host
