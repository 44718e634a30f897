#include "pc98/cell_shapes.h"

#include <cmath>
#include <cstdio>

namespace pc98 {
namespace {

// The arms of the line pieces U+2500..U+254B from the centre: up, right,
// down, left; 0 none, 1 light, 2 heavy. The dashed pieces 2504h-250Bh are
// flagged apart.
constexpr const char* kArms[0x4C] = {
    "0101", "0202", "1010", "2020", "0101", "0202", "1010", "2020",  // 2500
    "0101", "0202", "1010", "2020", "0110", "0210", "0120", "0220",  // 2508
    "0011", "0012", "0021", "0022", "1100", "1200", "2100", "2200",  // 2510
    "1001", "1002", "2001", "2002", "1110", "1210", "2110", "1120",  // 2518
    "2120", "2210", "1220", "2220", "1011", "1012", "2011", "1021",  // 2520
    "2021", "2012", "1022", "2022", "0111", "0112", "0211", "0212",  // 2528
    "0121", "0122", "0221", "0222", "1101", "1102", "1201", "1202",  // 2530
    "2101", "2102", "2201", "2202", "1111", "1112", "1211", "1212",  // 2538
    "2111", "1121", "2121", "2112", "2211", "1122", "1221", "2212",  // 2540
    "1222", "2122", "2221", "2222",                                  // 2548
};

std::string N(double v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string Rect(double x, double y, double w, double h, const char* ink) {
  return "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) + "\" fill=\"" + ink +
         "\"/>\n";
}

std::string Path(const std::string& d, const char* ink, bool filled) {
  return "<path d=\"" + d + "\" " +
         (filled ? std::string("fill=\"") + ink + "\""
                 : std::string("fill=\"none\" stroke=\"") + ink + "\" stroke-width=\"1\"") +
         "/>\n";
}

struct Cell {
  double x, y, w, h;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};

// One arm from the centre, `weight` 1 or 2 pixels thick, on whole pixels
// so that lines stay sharp; `dashes` pieces with gaps, or 0 for a solid
// line.
std::string Arm(const Cell& c, int side, int weight, int dashes, const char* ink) {
  const double t = weight;
  const double lineX = std::floor(c.cx() - t / 2), lineY = std::floor(c.cy() - t / 2);
  double x0, y0, x1, y1;  // the arm's extent, the centre's square included
  switch (side) {
    case 0: x0 = lineX, x1 = lineX + t, y0 = c.y, y1 = lineY + t; break;
    case 1: x0 = lineX, x1 = c.x + c.w, y0 = lineY, y1 = lineY + t; break;
    case 2: x0 = lineX, x1 = lineX + t, y0 = lineY, y1 = c.y + c.h; break;
    default: x0 = c.x, x1 = lineX + t, y0 = lineY, y1 = lineY + t; break;
  }
  if (dashes == 0) return Rect(x0, y0, x1 - x0, y1 - y0, ink);
  std::string out;
  const bool across = side == 1 || side == 3;
  const double length = across ? x1 - x0 : y1 - y0, piece = length / dashes;
  for (int i = 0; i < dashes; ++i) {
    const double from = i * piece + piece / 4, size = piece / 2;
    out += across ? Rect(x0 + from, y0, size, y1 - y0, ink) : Rect(x0, y0 + from, x1 - x0, size, ink);
  }
  return out;
}

std::string LinePiece(const Cell& c, const char* arms, int dashes, const char* ink) {
  std::string out;
  for (int side = 0; side < 4; ++side) {
    if (arms[side] != '0') out += Arm(c, side, arms[side] - '0', dashes, ink);
  }
  return out;
}

// Two thin lines one pixel either side of the centre line.
std::string DoubleArms(const Cell& c, bool left, bool right, const char* ink) {
  const double from = left ? c.x : c.cx(), to = right ? c.x + c.w : c.cx();
  return Rect(from, c.cy() - 2, to - from, 1, ink) + Rect(from, c.cy() + 1, to - from, 1, ink);
}

std::string RoundCorner(const Cell& c, bool up, bool right, const char* ink) {
  const double x = c.cx(), y = c.cy();
  const double endY = up ? c.y : c.y + c.h, endX = right ? c.x + c.w : c.x;
  return Path("M" + N(x) + " " + N(endY) + "V" + N(y + (up ? -3 : 3)) + "Q" + N(x) + " " + N(y) + " " +
                  N(x + (right ? 3 : -3)) + " " + N(y) + "H" + N(endX),
              ink, false);
}

std::string Arrow(const Cell& c, int dx, int dy, const char* ink) {
  const double x = c.cx(), y = c.cy();
  if (dy != 0) {  // up or down
    const double tip = dy < 0 ? c.y + 2 : c.y + c.h - 2, base = tip - dy * 4;
    return Rect(x - 0.5, c.y + 3, 1, c.h - 6, ink) +
           Path("M" + N(x) + " " + N(tip) + "L" + N(c.x + 0.5) + " " + N(base) + "H" + N(c.x + c.w - 0.5) + "Z", ink,
                true);
  }
  const double tip = dx > 0 ? c.x + c.w : c.x, base = tip - dx * 4;
  return Rect(c.x + 0.5, y - 0.5, c.w - 1, 1, ink) +
         Path("M" + N(tip) + " " + N(y) + "L" + N(base) + " " + N(y - 3.5) + "V" + N(y + 3.5) + "Z", ink, true);
}

std::string Polygon(const Cell& c, const char* corners, const char* ink) {
  // Corners by name: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
  std::string d;
  for (const char* p = corners; *p != '\0'; ++p) {
    const int k = *p - '0';
    const double px = (k == 1 || k == 2) ? c.x + c.w : c.x, py = k >= 2 ? c.y + c.h : c.y;
    d += (d.empty() ? "M" : "L") + N(px) + " " + N(py);
  }
  return Path(d + "Z", ink, true);
}

}  // namespace

std::string CellShape(char32_t code, int x, int y, int width, int height, const char* ink) {
  const Cell c{static_cast<double>(x), static_cast<double>(y), static_cast<double>(width), static_cast<double>(height)};
  if (code >= 0x2500 && code <= 0x254B) {
    const bool dashed = code >= 0x2504 && code <= 0x250B;
    return LinePiece(c, kArms[code - 0x2500], dashed ? 2 : 0, ink);
  }
  switch (code) {
    case U'═': return DoubleArms(c, true, true, ink);
    case U'╞': return LinePiece(c, "1010", 0, ink) + DoubleArms(c, false, true, ink);
    case U'╪': return LinePiece(c, "1010", 0, ink) + DoubleArms(c, true, true, ink);
    case U'╡': return LinePiece(c, "1010", 0, ink) + DoubleArms(c, true, false, ink);
    case U'╭': return RoundCorner(c, false, true, ink);
    case U'╮': return RoundCorner(c, false, false, ink);
    case U'╯': return RoundCorner(c, true, false, ink);
    case U'╰': return RoundCorner(c, true, true, ink);
    case U'╱': return Path("M" + N(c.x) + " " + N(c.y + c.h) + "L" + N(c.x + c.w) + " " + N(c.y), ink, false);
    case U'╲': return Path("M" + N(c.x) + " " + N(c.y) + "L" + N(c.x + c.w) + " " + N(c.y + c.h), ink, false);
    case U'╳': return CellShape(U'╱', x, y, width, height, ink) + CellShape(U'╲', x, y, width, height, ink);
    case U'◢': return Polygon(c, "123", ink);
    case U'◣': return Polygon(c, "023", ink);
    case U'◥': return Polygon(c, "012", ink);
    case U'◤': return Polygon(c, "013", ink);
    case U'→': return Arrow(c, 1, 0, ink);
    case U'←': return Arrow(c, -1, 0, ink);
    case U'↑': return Arrow(c, 0, -1, ink);
    case U'↓': return Arrow(c, 0, 1, ink);
    case U'•': return "<circle cx=\"" + N(c.cx()) + "\" cy=\"" + N(c.cy()) + "\" r=\"1.5\" fill=\"" + ink + "\"/>\n";
    case U'○':
      return "<circle cx=\"" + N(c.cx()) + "\" cy=\"" + N(c.cy()) + "\" r=\"3\" fill=\"none\" stroke=\"" + ink +
             "\"/>\n";
    case U'▕': return Rect(c.x + c.w - c.w / 8, c.y, c.w / 8, c.h, ink);
    default: break;
  }
  if (code >= 0x2581 && code <= 0x2588) {  // lower eighths, growing
    const double h = c.h * static_cast<int>(code - 0x2580) / 8;
    return Rect(c.x, c.y + c.h - h, c.w, h, ink);
  }
  if (code >= 0x2589 && code <= 0x258F) {  // left eighths, shrinking
    return Rect(c.x, c.y, c.w * static_cast<int>(0x2590 - code) / 8, c.h, ink);
  }
  return "";
}

char32_t LineOnward(char32_t code) {
  if (code >= 0x2500 && code <= 0x254B) {
    const char right = kArms[code - 0x2500][1];
    if (right == '0') return 0;
    if (code >= 0x2504 && code <= 0x250B) return code;  // dashed: the dashes go on
    return right == '1' ? U'─' : U'━';
  }
  switch (code) {
    case U'═':
    case U'╞':
    case U'╪': return U'═';
    case U'╭':
    case U'╰': return U'─';
    default: return 0;
  }
}

bool DrawnHalfWidth(char32_t code) {
  switch (code) {
    case U'♠':
    case U'♥':
    case U'♦':
    case U'♣':
    case U'円':
    case U'年':
    case U'月':
    case U'日':
    case U'時':
    case U'分':
    case U'秒':
    case U'\\': return true;
    default: return false;
  }
}

std::string HalfWidthText(char32_t code, const std::string& glyph) { return code == U'\\' ? "＼" : glyph; }

}  // namespace pc98
