#include "pc98/screen_svg.h"

#include <vector>

#include "pc98/cell_shapes.h"
#include "pc98/screen_dump.h"
#include "util/utf8.h"
#include "util/xml_text.h"

namespace pc98 {
namespace {

// The digital colours, by the GRB number of Pc98Color.
constexpr const char* kColors[8] = {"#000000", "#0000ff", "#ff0000", "#ff00ff",
                                    "#00ff00", "#00ffff", "#ffff00", "#ffffff"};
// The glyph's baseline below the top of its cell.
constexpr int kBaseline = 13;

// IPAGothic first (./kx installs it, the package recommends it): its
// ASCII and kana are 8 pixels wide and its kanji 16 at this size, so each
// glyph fills its cell; the others are monospace Japanese fonts as well.
constexpr const char* kStyle =
    "text{font-family:'IPAGothic','Noto Sans Mono CJK JP','VL Gothic','TakaoGothic',"
    "'Noto Sans CJK JP','Droid Sans Fallback',monospace;font-size:16px}"
    ".blink{animation:blink 1s steps(1,end) infinite}@keyframes blink{50%{opacity:0}}";

bool Blank(const TextCell& c) { return c.span == 0 || c.glyph == " " || c.glyph == "　"; }

// The colour a glyph, its underline and its vertical line are drawn in.
int Ink(const CellStyle& s) { return s.reverse ? kBlack : s.color & 7; }

std::string Rect(int x, int y, int width, int height, const char* fill, bool blink = false) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" fill=\"" + fill + (blink ? "\" class=\"blink" : "") + "\"/>\n";
}

// The cells of a row from `first` that share what `same` compares, as the
// number of cells they cover.
template <typename Same>
int RunLength(const std::vector<TextCell>& cells, size_t first, size_t end, Same same) {
  size_t i = first + 1;
  while (i < end && same(cells[first], cells[i])) ++i;
  return static_cast<int>(i - first);
}

}  // namespace

std::string ScreenSvg(const Memory& memory, const ScreenGeometry& g) {
  const std::vector<TextCell> cells = ReadTextCells(memory, g);
  const int width = g.columns * kSvgCellWidth, height = g.lines * kSvgCellHeight;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
      " " + std::to_string(height) + "\">\n<style>" + kStyle + "</style>\n" +
      Rect(0, 0, width, height, kColors[kBlack]);
  for (int row = 0; row < g.lines; ++row) {
    const size_t begin = static_cast<size_t>(row * g.columns), end = begin + g.columns;
    const int top = row * kSvgCellHeight;
    auto x = [&](size_t i) { return static_cast<int>(i - begin) * kSvgCellWidth; };
    // What lies behind the glyphs: the reversed runs.
    for (size_t i = begin; i < end;) {
      const auto behind = [](const TextCell& a, const TextCell& b) {
        return a.style.reverse == b.style.reverse && a.style.color == b.style.color;
      };
      const int n = RunLength(cells, i, end, behind);
      if (cells[i].style.reverse) {
        svg += Rect(x(i), top, n * kSvgCellWidth, kSvgCellHeight, kColors[cells[i].style.color & 7]);
      }
      i += n;
    }
    // The glyphs: graphics as shapes, the rest as text in runs of one ink,
    // each glyph at its own cell.
    for (size_t i = begin; i < end;) {
      const TextCell& cell = cells[i];
      if (Blank(cell)) {
        ++i;
        continue;
      }
      const char* ink = kColors[Ink(cell.style)];
      const std::string blink = cell.style.blink ? " class=\"blink\"" : "";
      const char32_t code = util::ScanUtf8(cell.glyph).code;
      if (std::string shape = CellShape(code, x(i), top, cell.span * kSvgCellWidth, kSvgCellHeight, ink);
          !shape.empty()) {
        svg += blink.empty() ? shape : "<g" + blink + ">\n" + shape + "</g>\n";
        i += cell.span;
        continue;
      }
      if (DrawnHalfWidth(code)) {
        svg += "<text x=\"" + std::to_string(2 * x(i)) + "\" y=\"" + std::to_string(top + kBaseline) +
               "\" transform=\"scale(0.5 1)\" fill=\"" + ink + "\"" + blink + ">" +
               util::XmlEscaped(HalfWidthText(code, cell.glyph)) + "</text>\n";
        ++i;
        continue;
      }
      const auto inked = [](const TextCell& a, const TextCell& b) {
        if (b.span == 0) return true;
        const char32_t c = util::ScanUtf8(b.glyph).code;
        return !Blank(b) && Ink(a.style) == Ink(b.style) && a.style.blink == b.style.blink &&
               CellShape(c, 0, 0, 1, 1, "").empty() && !DrawnHalfWidth(c);
      };
      // A position of its own for every glyph: librsvg takes only the
      // first of a list of x, and a font's advance need not be the cell's.
      const int n = RunLength(cells, i, end, inked);
      svg += "<text y=\"" + std::to_string(top + kBaseline) + "\" fill=\"" + ink + "\"" + blink + ">";
      for (size_t k = i; k < i + n; ++k) {
        if (cells[k].span == 0) continue;
        svg += "<tspan x=\"" + std::to_string(x(k)) + "\">" + util::XmlEscaped(cells[k].glyph) + "</tspan>";
      }
      svg += "</text>\n";
      i += n;
    }
    // Underlines along the foot of the cells, vertical lines along their left edge.
    for (size_t i = begin; i < end;) {
      const auto underlined = [](const TextCell& a, const TextCell& b) {
        return b.style.underline && Ink(a.style) == Ink(b.style) && a.style.blink == b.style.blink;
      };
      if (!cells[i].style.underline) {
        ++i;
        continue;
      }
      const int n = RunLength(cells, i, end, underlined);
      svg += Rect(x(i), top + kSvgCellHeight - 1, n * kSvgCellWidth, 1, kColors[Ink(cells[i].style)],
                  cells[i].style.blink);
      i += n;
    }
    for (size_t i = begin; i < end; ++i) {
      if (cells[i].verticalLine) svg += Rect(x(i), top, 1, kSvgCellHeight, kColors[Ink(cells[i].style)]);
    }
  }
  return svg + "</svg>\n";
}

}  // namespace pc98
