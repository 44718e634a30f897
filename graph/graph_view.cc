#include "graph/graph_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/legend_markup.h"
#include "graph/plot_paths.h"
#include "util/utf8.h"

namespace graph {
namespace {

constexpr uint8_t kWhite = 7, kRed = 2;
constexpr uint8_t kPlotColours[] = {5, 6, 3, 4, 2, 1, 7};  // cyan, yellow, magenta, ...

// Code points of a UTF-8 text with their display width (East Asian wide
// characters 2, everything else 1).
struct Glyph {
  std::string text;
  int width;
};

int WidthOf(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6);
  return wide ? 2 : 1;
}

std::vector<Glyph> Glyphs(std::string_view utf8) {
  std::vector<Glyph> out;
  while (!utf8.empty()) {
    const util::Utf8Scan scan = util::ScanUtf8(utf8);
    if (scan.complete && !util::IsControlCharacter(scan.code)) {
      out.push_back({std::string(utf8.substr(0, scan.length)), WidthOf(scan.code)});
    }
    utf8.remove_prefix(scan.length);
  }
  return out;
}

std::string Braille(uint8_t bits) {
  std::string s;
  util::AppendUtf8(0x2800 + bits, s);
  return s;
}

// The dot of pixel (x, y) inside its cell: columns of four dots each.
uint8_t DotBit(int x, int y) {
  static constexpr uint8_t kBits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  return kBits[x & 1][y & 3];
}

class Canvas {
 public:
  Canvas(GraphView& view) : v_(view) {}

  void Put(int column, int row, std::string glyph, uint8_t colour) {
    if (column < 0 || column >= v_.columns || row < 0 || row >= v_.rows) return;
    v_.cells[row * v_.columns + column] = {std::move(glyph), colour, 1};
  }

  // Writes the text from `column`, never past `end`; answers where it ended.
  int Text(int column, int row, std::string_view utf8, uint8_t colour, int end) {
    end = std::min(end, v_.columns);
    for (const Glyph& g : Glyphs(utf8)) {
      if (column + g.width > end) break;
      Put(column, row, g.text, colour);
      if (g.width == 2) {
        v_.cells[row * v_.columns + column].span = 2;
        v_.cells[row * v_.columns + column + 1] = {"", colour, 0};
      }
      column += g.width;
    }
    return column;
  }

 private:
  GraphView& v_;
};

int TextWidth(std::string_view utf8) {
  int w = 0;
  for (const Glyph& g : Glyphs(utf8)) w += g.width;
  return w;
}

// The dots of the plot area and the colour each cell takes from the last
// plot that set one of its dots.
class Dots {
 public:
  Dots(int cellColumns, int cellRows)
      : columns_(cellColumns), rows_(cellRows), bits_(cellColumns * cellRows, 0),
        colours_(cellColumns * cellRows, kWhite) {}
  int width() const { return columns_ * 2; }
  int height() const { return rows_ * 4; }

  void Set(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    const int cell = (y / 4) * columns_ + x / 2;
    bits_[cell] |= DotBit(x, y);
    colours_[cell] = colour;
  }

  void Line(int x0, int y0, int x1, int y1, uint8_t colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
      Set(x0, y0, colour);
      if (x0 == x1 && y0 == y1) return;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }

  void Paint(Canvas& canvas, int left, int top) const {
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        const uint8_t bits = bits_[r * columns_ + c];
        if (bits != 0) canvas.Put(left + c, top + r, Braille(bits), colours_[r * columns_ + c]);
      }
    }
  }

 private:
  int columns_, rows_;
  std::vector<uint8_t> bits_, colours_;
};

// The dots a mark sets around its point, by the kind's shape and fill.
std::vector<std::pair<int, int>> MarkDots(const PlotKind& kind) {
  using D = std::vector<std::pair<int, int>>;
  const bool filled = kind.fill == Fill::kFilled;
  const D ring = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  D out;
  switch (kind.shape) {
    case Shape::kCircle:
    case Shape::kSquare:
      out = ring;
      if (filled) out.push_back({0, 0});
      return out;
    case Shape::kDoubleCircle:
      out = ring;
      out.push_back({0, 0});
      return out;
    case Shape::kDiamond:
      out = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
      if (filled) out.push_back({0, 0});
      return out;
    case Shape::kTriangle:
    case Shape::kInvertedTriangle: {
      out = {{0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      if (filled) out.push_back({0, 0});
      if (kind.shape == Shape::kInvertedTriangle) {
        for (auto& [x, y] : out) y = -y;
      }
      return out;
    }
    case Shape::kCross: return {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
    case Shape::kX: return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
    default: return {{0, 0}};
  }
}

// The legend items flowed into rows of `columns` cells, then one row per note.
struct InfoRow {
  std::vector<std::pair<std::string, uint8_t>> parts;
};

std::vector<InfoRow> InfoRows(const PlotScene& scene, int columns) {
  std::vector<InfoRow> rows;
  int used = columns;
  for (size_t i = 0; i < scene.series.size(); ++i) {
    const std::string item = "━━ " + scene.series[i].legend;
    const int w = TextWidth(item) + 2;
    if (used + w > columns && used > 0) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().parts.emplace_back(item, GraphColour(i));
    used += w;
  }
  if (scene.fit) rows.push_back({{{"┄┄ " + PlainMarkupText(ParseLegendMarkup(scene.fit->label)), kWhite}}});
  for (const std::string& text : scene.legendStrings) {
    rows.push_back({{{PlainMarkupText(ParseLegendMarkup(text)), kWhite}}});
  }
  for (const PlotSeries& s : scene.series) {
    if (!s.note.empty()) rows.push_back({{{"! " + s.note, kRed}}});
  }
  if (!scene.fitNote.empty()) rows.push_back({{{"! " + scene.fitNote, kRed}}});
  return rows;
}

}  // namespace

uint8_t GraphColour(size_t index) { return kPlotColours[index % std::size(kPlotColours)]; }

std::vector<std::string> GraphView::Lines() const {
  std::vector<std::string> lines;
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < columns; ++c) line += at(c, r).glyph;
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

GraphView RenderGraph(const PlotScene& scene, int columns, int rows) {
  GraphView view;
  view.columns = std::max(columns, 20);
  view.rows = std::max(rows, 8);
  view.cells.assign(view.columns * view.rows, GraphCell{});
  Canvas canvas(view);
  const bool x2 = scene.axisUsed[2], y2 = scene.axisUsed[3];

  std::vector<InfoRow> info = InfoRows(scene, view.columns);
  const int top = x2 ? 2 : 0;
  const int infoRows = std::min<int>(info.size(), view.rows - top - 5);
  const int axisRow = view.rows - infoRows - 2;
  const int plotRows = axisRow - top;

  auto labelWidth = [](const AxisScale& a) {
    int w = 0;
    for (const std::string& l : a.labels) w = std::max(w, TextWidth(l));
    return w;
  };
  const int maxLabel = view.columns / 4;
  const int leftAxis = std::min(labelWidth(scene.axes[1]), maxLabel) + 1;
  const int rightAxis = y2 ? view.columns - 2 - std::min(labelWidth(scene.axes[3]), maxLabel)
                           : view.columns;
  const int plotLeft = leftAxis + 1;
  const int plotColumns = rightAxis - plotLeft;

  // Frame.
  for (int r = top; r < axisRow; ++r) {
    canvas.Put(leftAxis, r, "│", kWhite);
    if (y2) canvas.Put(rightAxis, r, "│", kWhite);
  }
  for (int c = plotLeft; c < rightAxis; ++c) {
    canvas.Put(c, axisRow, "─", kWhite);
    if (x2) canvas.Put(c, top - 1, "─", kWhite);
  }
  canvas.Put(leftAxis, axisRow, "└", kWhite);
  if (y2) canvas.Put(rightAxis, axisRow, "┘", kWhite);
  if (x2) {
    canvas.Put(leftAxis, top - 1, "┌", kWhite);
    if (y2) canvas.Put(rightAxis, top - 1, "┐", kWhite);
  }

  Dots dots(plotColumns, plotRows);
  auto px = [&](const AxisScale& a, double v) { return std::lround(a.Fraction(v) * (dots.width() - 1)); };
  auto py = [&](const AxisScale& a, double v) {
    return std::lround((1 - a.Fraction(v)) * (dots.height() - 1));
  };

  // Ticks and labels.
  for (int a : {1, 3}) {
    if (a == 3 && !y2) continue;
    const AxisScale& axis = scene.axes[a];
    for (size_t i = 0; i < axis.ticks.size(); ++i) {
      const int row = top + static_cast<int>(py(axis, axis.ticks[i]) / 4);
      if (a == 1) {
        canvas.Put(leftAxis, row, "┤", kWhite);
        const int w = std::min(TextWidth(axis.labels[i]), leftAxis);
        canvas.Text(leftAxis - w, row, axis.labels[i], kWhite, leftAxis);
      } else {
        canvas.Put(rightAxis, row, "├", kWhite);
        canvas.Text(rightAxis + 1, row, axis.labels[i], kWhite, view.columns);
      }
    }
  }
  for (int a : {0, 2}) {
    if (a == 2 && !x2) continue;
    const AxisScale& axis = scene.axes[a];
    const int lineRow = a == 0 ? axisRow : top - 1, labelRow = a == 0 ? axisRow + 1 : 0;
    int free = 0;  // first column a label may take
    for (size_t i = 0; i < axis.ticks.size(); ++i) {
      const int column = plotLeft + static_cast<int>(px(axis, axis.ticks[i]) / 2);
      canvas.Put(column, lineRow, a == 0 ? "┬" : "┴", kWhite);
      const int w = TextWidth(axis.labels[i]);
      const int start = std::clamp(column - w / 2, 0, view.columns - w);
      if (start < free) continue;
      free = canvas.Text(start, labelRow, axis.labels[i], kWhite, view.columns) + 1;
    }
  }

  // Plots.
  const Box dotBox{0, 0, static_cast<double>(dots.width() - 1), static_cast<double>(dots.height() - 1)};
  auto pixels = [&](const AxisScale& ax, const AxisScale& ay, const std::vector<PlotPoint>& points) {
    std::vector<std::optional<Pixel>> out;
    out.reserve(points.size());
    for (const PlotPoint& p : points) {
      const double fx = p.valid ? ax.Fraction(p.x) : NAN, fy = p.valid ? ay.Fraction(p.y) : NAN;
      if (std::isnan(fx) || std::isnan(fy)) {
        out.push_back(std::nullopt);
      } else {
        out.push_back(Pixel{fx * (dots.width() - 1), (1 - fy) * (dots.height() - 1)});
      }
    }
    return out;
  };
  auto drawPaths = [&](const std::vector<Path>& paths, uint8_t colour) {
    for (const Path& path : ClipPaths(paths, dotBox)) {
      for (size_t k = 0; k < path.size(); ++k) {
        const int x = static_cast<int>(std::lround(path[k].x)), y = static_cast<int>(std::lround(path[k].y));
        if (k == 0) {
          dots.Set(x, y, colour);
        } else {
          dots.Line(static_cast<int>(std::lround(path[k - 1].x)), static_cast<int>(std::lround(path[k - 1].y)),
                    x, y, colour);
        }
      }
    }
  };
  for (size_t i = 0; i < scene.series.size(); ++i) {
    const PlotSeries& s = scene.series[i];
    const uint8_t colour = GraphColour(i);
    const PlotKind kind = s.kind();
    const AxisScale& ax = scene.axes[s.xAxis];
    const AxisScale& ay = scene.axes[s.yAxis];
    const std::vector<std::optional<Pixel>> at = pixels(ax, ay, s.points);
    if (kind.line()) {
      drawPaths(LinePaths(kind.shape, at), colour);
      continue;
    }
    if (kind.bar()) {
      const bool vertical = kind.shape == Shape::kVerticalBar;
      const AxisScale& a = vertical ? ay : ax;
      const double f = !a.log && a.lo <= 0 && a.hi >= 0 ? a.Fraction(0) : 0;
      const double base = vertical ? (1 - f) * (dots.height() - 1) : f * (dots.width() - 1);
      std::vector<Path> bars;
      for (const std::optional<Pixel>& p : at) {
        if (!p) continue;
        for (int side = 0; side < (kind.fill == Fill::kFilled ? 2 : 1); ++side) {
          bars.push_back(vertical ? Path{{p->x + side, base}, {p->x + side, p->y}}
                                  : Path{{base, p->y + side}, {p->x, p->y + side}});
        }
      }
      drawPaths(bars, colour);
      continue;
    }
    const std::vector<std::pair<int, int>> mark = MarkDots(kind);
    for (const std::optional<Pixel>& p : at) {
      if (!p || p->x < -2 || p->y < -2 || p->x > dots.width() + 1 || p->y > dots.height() + 1) continue;
      const int x = static_cast<int>(std::lround(p->x)), y = static_cast<int>(std::lround(p->y));
      for (const auto& [dx, dy] : mark) dots.Set(x + dx, y + dy, colour);
    }
  }
  if (scene.fit) drawPaths(LinePaths(Shape::kLine, pixels(scene.axes[0], scene.axes[1], scene.fit->points)), kWhite);
  dots.Paint(canvas, plotLeft, top);

  // Legend and notes.
  for (int r = 0; r < infoRows; ++r) {
    int column = 0;
    for (const auto& [text, colour] : info[r].parts) {
      column = canvas.Text(column, axisRow + 2 + r, text, colour, view.columns) + 2;
    }
  }
  return view;
}

}  // namespace graph
