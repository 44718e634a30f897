#include "pc98/screen_dump.h"

#include <cstdio>

#include "pc98/cell_shapes.h"
#include "util/shift_jis.h"
#include "util/utf8.h"

namespace pc98 {
namespace {

// How single-byte cells look in a dump. ASCII stands for itself; the rest
// is the PC-98 character set drawn with Unicode look-alikes:
//
//   00h-1Bh, 7Fh, A0h   blank (control codes are never passed on)
//   1Ch 1Dh 1Eh 1Fh     → ← ↑ ↓
//   80h                 blank
//   81h-88h             ▁ ▂ ▃ ▄ ▅ ▆ ▇ █   lower blocks, growing
//   89h-8Fh             ▏ ▎ ▍ ▌ ▋ ▊ ▉     left blocks, growing
//   90h-97h             ┼ ┴ ┬ ┤ ├ ─ │ ▕
//   98h-9Fh             ┌ ┐ └ ┘ ╭ ╮ ╰ ╯
//   A1h-DFh             half-width katakana U+FF61-U+FF9F
//   E0h-E7h             ═ ╞ ╪ ╡ ◢ ◣ ◥ ◤
//   E8h-EFh             ♠ ♥ ♦ ♣ • ○ ╱ ╲
//   F0h-F7h             ╳ 円 年 月 日 時 分 秒
//   FCh                 \ (backslash)
//   F8h-FBh, FDh-FFh    blank
//
// Double-byte codes of the NEC rows that CP932 lacks, by JIS row and cell:
//   row 9,  cells 21h-7Eh (8540h-859Eh)  half-width ASCII as in 21h-7Eh
//   row 10, cells 21h-5Fh (859Fh-85DDh)  half-width katakana as in A1h-DFh
//   row 11, cells 24h-6Fh (8643h-868Fh)  line pieces U+2500-U+254B, half-width
//   row 12, cells 24h-6Fh (86A2h-86EDh)  the same full-width (86A3h ━, 86A5h ┃
//                                        are the plot marks)
constexpr const char* kArrows[4] = {"→", "←", "↑", "↓"};

constexpr const char* kGraphics80[32] = {" ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█", "▏", "▎",
                                         "▍", "▌", "▋", "▊", "▉", "┼", "┴", "┬", "┤", "├", "─",
                                         "│", "▕", "┌", "┐", "└", "┘", "╭", "╮", "╰", "╯"};

constexpr const char* kGraphicsE0[32] = {"═",  "╞",  "╪", "╡", "◢", "◣", "◥",  "◤",  "♠",  "♥",  "♦",
                                         "♣",  "•",  "○", "╱", "╲", "╳", "円", "年", "月", "日", "時",
                                         "分", "秒", " ", " ", " ", " ", "\\", " ",  " ",  " "};

constexpr const char* kUnknownWide = "　";

// The look of a code of the NEC rows 9-12, "" for any other code.
std::string NecRowGlyph(uint8_t lead, uint8_t trail) {
  if (lead != 0x85 && lead != 0x86) return "";
  // The left cell word is the JIS cell in the high byte, the row in the low.
  const uint16_t jis = SjisToCells(lead, trail).left;
  const int row = jis & 0xFF, cell = jis >> 8;
  if (row == 9 && cell >= 0x21 && cell <= 0x7E) return CellGlyph(static_cast<uint8_t>(cell));
  if (row == 10 && cell >= 0x21 && cell <= 0x5F) return CellGlyph(static_cast<uint8_t>(cell + 0x80));
  std::string glyph;
  if ((row == 11 || row == 12) && cell >= 0x24 && cell <= 0x6F) {
    util::AppendUtf8(static_cast<char32_t>(0x2500 + cell - 0x24), glyph);
  }
  return glyph;
}

// The East Asian wide and full-width ranges, as terminals count them.
constexpr char32_t kWide[][2] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0}, {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4}, {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705}, {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55}, {0x2E80, 0x303E},
    {0x3041, 0x3096},   {0x3099, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF}, {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// What fills the second column of a two-cell character (see TextCell).
std::string SecondColumn(const std::string& glyph) {
  const char32_t code = util::ScanUtf8(glyph).code;
  if (TerminalColumns(code) == 2) return "";
  std::string fill;
  if (const char32_t onward = LineOnward(code)) {
    util::AppendUtf8(onward, fill);
  } else {
    fill = " ";
  }
  return fill;
}

void TrimTrailingBlanks(std::string* line) {
  static const std::string kWideBlank = kUnknownWide;
  for (;;) {
    if (!line->empty() && line->back() == ' ') {
      line->pop_back();
    } else if (line->size() >= kWideBlank.size() &&
               line->compare(line->size() - kWideBlank.size(), kWideBlank.size(), kWideBlank) == 0) {
      line->resize(line->size() - kWideBlank.size());
    } else {
      return;
    }
  }
}

}  // namespace

int TerminalColumns(char32_t code) {
  for (const auto& range : kWide) {
    if (code < range[0]) return 1;
    if (code <= range[1]) return 2;
  }
  return 1;
}

std::string CellGlyph(uint8_t code) {
  if (code >= 0x1C && code <= 0x1F) return kArrows[code - 0x1C];
  if (code >= 0x20 && code <= 0x7E) return std::string(1, static_cast<char>(code));
  if (code >= 0x80 && code <= 0x9F) return kGraphics80[code - 0x80];
  if (code >= 0xA1 && code <= 0xDF) {
    std::string s;
    util::AppendUtf8(0xFF61 + (code - 0xA1), s);
    return s;
  }
  if (code >= 0xE0) return kGraphicsE0[code - 0xE0];
  return " ";
}

std::string WideGlyph(uint8_t lead, uint8_t trail) {
  if (std::string nec = NecRowGlyph(lead, trail); !nec.empty()) return nec;
  if (!util::IsCp932LeadByte(lead)) return kUnknownWide;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  std::optional<std::string> utf8 = util::Cp932ToUtf8Exact(std::string_view(pair, 2));
  if (!utf8 || utf8->empty()) return kUnknownWide;
  const util::Utf8Scan first = util::ScanUtf8(*utf8);
  if (!first.complete || util::IsControlCharacter(first.code)) return kUnknownWide;
  return *utf8;
}

CellStyle StyleOfAttribute(uint8_t attr) {
  CellStyle s;
  s.color =
      static_cast<uint8_t>(((attr & kAttrBlue) ? 1 : 0) | ((attr & kAttrRed) ? 2 : 0) | ((attr & kAttrGreen) ? 4 : 0));
  s.reverse = (attr & kAttrReverse) != 0;
  s.blink = (attr & kAttrBlink) != 0;
  s.underline = (attr & kAttrUnderline) != 0;
  return s;
}

void ReadTextRow(const Memory& memory, const ScreenGeometry& g, int row, TextCell* cells) {
  for (int col = 1; col <= g.columns;) {
    TextCell& cell = cells[col - 1];
    const uint16_t word = memory.Word(g.CharCell(col, row));
    const uint8_t attr = memory.Byte(g.AttrCell(col, row));
    cell = TextCell{};
    ++col;
    if ((attr & kAttrShown) == 0) continue;
    cell.style = StyleOfAttribute(attr);
    cell.verticalLine = (attr & kAttrVLine) != 0;
    if ((word >> 8) == 0) {
      cell.glyph = CellGlyph(static_cast<uint8_t>(word));
      continue;
    }
    uint8_t lead, trail;
    bool right;
    // `col` is the next cell now: the right half must follow, shown.
    if (col <= g.columns && CellToSjis(word, &lead, &trail, &right) && !right &&
        memory.Word(g.CharCell(col, row)) == (word | 0x8000) && (memory.Byte(g.AttrCell(col, row)) & kAttrShown) != 0) {
      cell.glyph = WideGlyph(lead, trail);
      cell.span = 2;
      TextCell& half = cells[col - 1];
      half = TextCell{SecondColumn(cell.glyph), 0, cell.style, (memory.Byte(g.AttrCell(col, row)) & kAttrVLine) != 0};
      ++col;
    }
    // Otherwise half of a character, or one whose other half is hidden: a blank.
  }
}

std::vector<TextCell> ReadTextCells(const Memory& memory, const ScreenGeometry& g) {
  std::vector<TextCell> cells(static_cast<size_t>(g.columns * g.lines));
  for (int row = 1; row <= g.lines; ++row) {
    ReadTextRow(memory, g, row, &cells[static_cast<size_t>((row - 1) * g.columns)]);
  }
  return cells;
}

std::vector<std::string> DumpText(const Memory& memory, const ScreenGeometry& g) {
  std::vector<std::string> lines;
  lines.reserve(g.lines);
  std::vector<TextCell> cells(static_cast<size_t>(g.columns));
  for (int row = 1; row <= g.lines; ++row) {
    ReadTextRow(memory, g, row, cells.data());
    std::string line;
    for (const TextCell& c : cells) line += c.glyph;
    TrimTrailingBlanks(&line);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> DumpAttributes(const Memory& memory, const ScreenGeometry& g) {
  std::vector<std::string> lines;
  lines.reserve(g.lines);
  for (int row = 1; row <= g.lines; ++row) {
    std::string line;
    line.reserve(g.columns * 2);
    for (int col = 1; col <= g.columns; ++col) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", memory.Byte(g.AttrCell(col, row)));
      line += hex;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace pc98
