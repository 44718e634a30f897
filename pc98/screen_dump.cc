#include "pc98/screen_dump.h"

#include <cstdio>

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
// Double-width codes that CP932 lacks but PC-98 screens show:
//   86A3h  ━  (solid horizontal bar)
//   86A5h  ┃  (solid vertical bar)
constexpr const char* kArrows[4] = {"→", "←", "↑", "↓"};

constexpr const char* kGraphics80[32] = {
    " ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█", "▏", "▎", "▍", "▌", "▋", "▊", "▉",
    "┼", "┴", "┬", "┤", "├", "─", "│", "▕", "┌", "┐", "└", "┘", "╭", "╮", "╰", "╯"};

constexpr const char* kGraphicsE0[32] = {
    "═", "╞", "╪", "╡", "◢", "◣", "◥", "◤", "♠", "♥", "♦", "♣", "•", "○", "╱", "╲",
    "╳", "円", "年", "月", "日", "時", "分", "秒", " ", " ", " ", " ", "\\", " ", " ", " "};

struct WideEntry {
  uint8_t lead, trail;
  const char* glyph;
};
constexpr WideEntry kPc98Wide[] = {
    {0x86, 0xA3, "━"},
    {0x86, 0xA5, "┃"},
};

constexpr const char* kUnknownWide = "　";

bool Shown(const Memory& memory, const ScreenGeometry& g, int col, int row) {
  return (memory.Byte(g.AttrCell(col, row)) & kAttrShown) != 0;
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
  for (const WideEntry& e : kPc98Wide) {
    if (e.lead == lead && e.trail == trail) return e.glyph;
  }
  if (!util::IsCp932LeadByte(lead)) return kUnknownWide;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  std::optional<std::string> utf8 = util::Cp932ToUtf8Exact(std::string_view(pair, 2));
  if (!utf8 || utf8->empty()) return kUnknownWide;
  const util::Utf8Scan first = util::ScanUtf8(*utf8);
  if (!first.complete || util::IsControlCharacter(first.code)) return kUnknownWide;
  return *utf8;
}

std::vector<std::string> DumpText(const Memory& memory, const ScreenGeometry& g) {
  std::vector<std::string> lines;
  lines.reserve(g.lines);
  for (int row = 1; row <= g.lines; ++row) {
    std::string line;
    for (int col = 1; col <= g.columns;) {
      const uint16_t cell = memory.Word(g.CharCell(col, row));
      const bool shown = Shown(memory, g, col, row);
      if ((cell >> 8) == 0) {
        line += shown ? CellGlyph(static_cast<uint8_t>(cell)) : " ";
        ++col;
        continue;
      }
      uint8_t lead, trail;
      bool right;
      if (col < g.columns && CellToSjis(cell, &lead, &trail, &right) && !right &&
          memory.Word(g.CharCell(col + 1, row)) == (cell | 0x8000) && shown &&
          Shown(memory, g, col + 1, row)) {
        line += WideGlyph(lead, trail);
        col += 2;
        continue;
      }
      // Half of a character, one hidden half, or a code we cannot read.
      line += ' ';
      ++col;
    }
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
