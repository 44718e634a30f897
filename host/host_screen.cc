#include "host/host_screen.h"

#include <algorithm>
#include <cstdio>

#include "util/shift_jis.h"

namespace host {
namespace {

// The PC-98 single-width line-drawing characters.
constexpr char kTopLeft = '\x98', kTopRight = '\x99', kBottomLeft = '\x9A', kBottomRight = '\x9B', kHorizontal = '\x95',
               kVertical = '\x96';

void WriteAt(pc98::Console& c, int col, int row, uint16_t attr, std::string_view bytes) {
  c.GotoXY(col, row);
  c.SetAttribute(attr);
  c.Write(bytes);
}

void DrawMenuBar(pc98::Console& c, const addinrt::ColorSet& colors, int columns) {
  WriteAt(c, 1, 1, colors[addinrt::ColorSet::kBackGround], std::string(columns, ' '));
  WriteAt(c, 2, 1, colors[addinrt::ColorSet::kBackGround], "Kurvex");
  int col = 10;
  for (std::string_view item : kBarItemNames) {
    WriteAt(c, col, 1, colors[addinrt::ColorSet::kFirstLetter], item.substr(0, 1));
    WriteAt(c, col + 1, 1, colors[addinrt::ColorSet::kBackGround], item.substr(1));
    col += static_cast<int>(item.size()) + 3;
  }
}

void DrawBox(pc98::Console& c, int top, int bottom, int columns, const addinrt::ColorSet& colors,
             std::string_view upper, std::string_view lower) {
  uint16_t frame = colors[addinrt::ColorSet::kFrame];
  int inner = columns - 2;
  c.SetKanji(false);
  WriteAt(c, 1, top, frame, std::string(1, kTopLeft) + std::string(inner, kHorizontal) + kTopRight);
  for (int row = top + 1; row < bottom; ++row) {
    WriteAt(c, 1, row, frame, std::string(1, kVertical));
    WriteAt(c, columns, row, frame, std::string(1, kVertical));
  }
  WriteAt(c, 1, bottom, frame, std::string(1, kBottomLeft) + std::string(inner, kHorizontal) + kBottomRight);
  c.SetKanji(true);
  WriteAt(c, 1 + (inner - static_cast<int>(upper.size())) / 2 + 1, top, colors[addinrt::ColorSet::kUpperTitle], upper);
  WriteAt(c, 1 + (inner - static_cast<int>(lower.size())) / 2 + 1, bottom, colors[addinrt::ColorSet::kLowerTitle],
          lower);
}

}  // namespace

std::string FitText(std::string_view sjis, int width) {
  const size_t cells = static_cast<size_t>(std::max(width, 0));
  std::string out(util::CutWhole(sjis, cells, util::LeadBytes::kConsole));
  for (size_t i = 0; i < out.size(); i += util::Cp932CharLength(out, i)) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (util::Cp932CharLength(out, i) == 1 && (c < 0x20 || c == 0x7F)) out[i] = ' ';
  }
  out.resize(cells, ' ');
  return out;
}

std::vector<std::string> DataFileLines(const addinrt::DataFileTableView& table, int width) {
  std::vector<std::string> lines;
  int count = std::clamp<int>(table.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  for (int k = 1; k <= count; ++k) {
    addinrt::DataFileEntryView e = table.entry(k);
    char head[48];
    std::snprintf(head, sizeof head, "%2d ", k);
    char cols[32];
    std::snprintf(cols, sizeof cols, " X:%-3d Y:%-3d ", e.xColumn(), e.yColumn());
    std::string line = head + FitText(e.path(), 40) + cols + e.legend();
    lines.push_back(FitText(line, width));
  }
  return lines;
}

void DrawHostScreen(pc98::Console& console, const state::HostSegment& segment) {
  const int columns = console.geometry().columns;
  const int lines = console.geometry().lines;
  addinrt::ColorTableView colors = segment.colorTable();

  console.SetKanji(true);
  console.SetAttribute(0x000F);
  console.ClearScreen();
  DrawMenuBar(console, colors.set(addinrt::color_offset::kMainMenu), columns);

  addinrt::ColorSet window = colors.set(addinrt::color_offset::kFileWindow);
  addinrt::DataFileTableView files = segment.dataFileTable();
  std::vector<std::string> rows = DataFileLines(files, columns - 2);
  int top = 3, bottom = lines - 2;
  for (int row = top + 1; row < bottom; ++row) {
    size_t k = static_cast<size_t>(row - top - 1);
    WriteAt(console, 2, row, window[addinrt::ColorSet::kBackGround],
            k < rows.size() ? rows[k] : std::string(columns - 2, ' '));
  }
  DrawBox(console, top, bottom, columns, window, " Data files ", " " + std::to_string(rows.size()) + "/20 ");

  std::string status = " Work directory: " + segment.hostInfo().workDirectory();
  WriteAt(console, 1, lines, colors.word(0), FitText(status, columns - 1));
  console.GotoXY(1, lines);
}

}  // namespace host
