#include "graph/graph_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/label_layout.h"
#include "graph/legend_markup.h"
#include "graph/markup_wrap.h"
#include "graph/plot_paths.h"
#include "graph/plot_projection.h"
#include "graph/text_width.h"
#include "util/utf8.h"

namespace graph {
namespace {

constexpr uint8_t kWhite = 7, kRed = 2;
constexpr uint8_t kPlotColours[] = {5, 6, 3, 4, 2, 1, 7};  // cyan, yellow, magenta, ...

// Code points of a UTF-8 text with their display width.
struct Glyph {
  std::string text;
  int width;
};

std::vector<Glyph> Glyphs(std::string_view utf8) {
  std::vector<Glyph> out;
  while (!utf8.empty()) {
    const util::Utf8Scan scan = util::ScanUtf8(utf8);
    if (scan.complete && !util::IsControlCharacter(scan.code)) {
      out.push_back({std::string(utf8.substr(0, scan.length)), CellWidth(scan.code)});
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

int TextWidth(std::string_view utf8) { return CellWidth(utf8); }

// The dots of the plot area and the colour each cell takes from the last
// plot that set one of its dots.
class Dots {
 public:
  Dots(int cellColumns, int cellRows)
      : columns_(cellColumns),
        rows_(cellRows),
        bits_(cellColumns * cellRows, 0),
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

// The legend's sample of a plot: a piece of line, or its mark in two cells.
std::string LegendSample(const PlotKind& kind) {
  if (kind.line()) return "━━";
  const bool filled = kind.fill == Fill::kFilled;
  switch (kind.shape) {
    case Shape::kPoint: return " ·";
    case Shape::kSmallCircle: return " •";
    case Shape::kCircle: return filled ? " ●" : " ○";
    case Shape::kDoubleCircle: return " ◎";
    case Shape::kSquare: return filled ? " ■" : " □";
    case Shape::kDiamond: return filled ? " ◆" : " ◇";
    case Shape::kTriangle: return filled ? " ▲" : " △";
    case Shape::kInvertedTriangle: return filled ? " ▼" : " ▽";
    case Shape::kCross: return " +";
    case Shape::kX: return " ×";
    case Shape::kVerticalBar: return filled ? " ▮" : " ▯";
    case Shape::kHorizontalBar: return filled ? " ▬" : " ▭";
    default: return " ●";
  }
}

// The legend items flowed into rows of `columns` cells (an item longer
// than a row is cut at its end), then the fit's equation, the legend
// strings and the notes, each wrapped into as many rows as it takes.
struct InfoRow {
  std::vector<std::pair<std::string, uint8_t>> parts;
};

std::vector<InfoRow> InfoRows(const PlotScene& scene, int columns) {
  std::vector<InfoRow> rows;
  int used = columns;
  for (size_t i = 0; i < scene.series.size(); ++i) {
    const std::string item = LegendSample(scene.series[i].kind()) + " " + scene.series[i].legend;
    const int w = TextWidth(item) + 2;
    if (used + w > columns && used > 0) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().parts.emplace_back(item, GraphColour(i));
    used += w;
  }
  const CharacterWidth cells = [](char32_t c, bool) { return static_cast<double>(CellWidth(c)); };
  auto wrapped = [&](const std::string& text, uint8_t colour) {
    for (const std::vector<MarkupRun>& line : WrapMarkup({{text, false}}, columns, cells)) {
      rows.push_back({{{line.empty() ? "" : line[0].text, colour}}});
    }
  };
  if (scene.fit) wrapped("┄┄ " + PlainMarkupText(ParseLegendMarkup(scene.fit->label)), kWhite);
  for (const std::string& text : scene.legendStrings) wrapped(PlainMarkupText(ParseLegendMarkup(text)), kWhite);
  for (const PlotSeries& s : scene.series) {
    if (!s.note.empty()) wrapped("! " + s.note, kRed);
  }
  if (!scene.fitNote.empty()) wrapped("! " + scene.fitNote, kRed);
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
  const AxisScale& xAxis = scene.axes[0];
  const AxisScale& yAxis = scene.axes[1];

  // Rows from the top: the offsets of the vertical axes and of U, U's
  // labels and line, the plot, the X axis, its labels and its offset,
  // then the legend.
  const bool topOffsets = !yAxis.offsetLabel.empty() || (y2 && !scene.axes[3].offsetLabel.empty()) ||
                          (x2 && !scene.axes[2].offsetLabel.empty());
  const bool xOffset = !xAxis.offsetLabel.empty();
  std::vector<InfoRow> info = InfoRows(scene, view.columns);
  const int top = (topOffsets ? 1 : 0) + (x2 ? 2 : 0);
  const int below = 2 + (xOffset ? 1 : 0);
  const int infoRows = std::clamp<int>(static_cast<int>(info.size()), 0, std::max(0, view.rows - top - below - 3));
  const int axisRow = view.rows - infoRows - below;
  const int plotRows = std::max(axisRow - top, 1);

  auto labelWidth = [](const AxisScale& a) {
    int w = TextWidth(a.offsetLabel);
    for (const std::string& l : a.labels) w = std::max(w, TextWidth(l));
    return w;
  };
  // The rightmost label of a horizontal axis is centred on the last
  // column, so the plot leaves room for its right half.
  auto rightHalf = [](const AxisScale& a) {
    int w = 0;
    for (size_t i = 0; i < a.ticks.size(); ++i) {
      if (a.Fraction(a.ticks[i]) > 0.999) w = std::max(w, TextWidth(a.labels[i]) / 2);
    }
    return w;
  };
  const int maxLabel = view.columns / 3;
  const int leftAxis = std::min(labelWidth(yAxis), maxLabel) + 1;
  const int rightAxis =
      y2 ? view.columns - 2 - std::min(labelWidth(scene.axes[3]), maxLabel)
         : view.columns - std::min(std::max(rightHalf(xAxis), x2 ? rightHalf(scene.axes[2]) : 0), maxLabel);
  const int plotLeft = leftAxis + 1;
  const int plotColumns = std::max(rightAxis - plotLeft, 1);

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
  // From the first dot to the last.
  const PlotArea area{0, 0, static_cast<double>(dots.width() - 1), static_cast<double>(dots.height() - 1)};
  auto px = [&](const AxisScale& a, double v) { return std::lround(area.X(a, v)); };
  auto py = [&](const AxisScale& a, double v) { return std::lround(area.Y(a, v)); };

  // Ticks and the labels that fit, by the same rule as the SVG's.
  for (int a : {1, 3}) {
    if (a == 3 && !y2) continue;
    const AxisScale& axis = scene.axes[a];
    std::vector<int> at;
    std::vector<LabelExtent> extents;
    for (double t : axis.ticks) {
      at.push_back(top + static_cast<int>(py(axis, t) / 4));
      extents.push_back({static_cast<double>(at.back()), 0, 0});
    }
    const std::vector<bool> shown = LabelsThatFit(extents, 1, !axis.log);
    for (size_t i = 0; i < axis.ticks.size(); ++i) {
      canvas.Put(a == 1 ? leftAxis : rightAxis, at[i], a == 1 ? "┤" : "├", kWhite);
      if (!shown[i]) continue;
      if (a == 1) {
        const int w = std::min(TextWidth(axis.labels[i]), leftAxis);
        canvas.Text(leftAxis - w, at[i], axis.labels[i], kWhite, leftAxis);
      } else {
        canvas.Text(rightAxis + 1, at[i], axis.labels[i], kWhite, view.columns);
      }
    }
  }
  for (int a : {0, 2}) {
    if (a == 2 && !x2) continue;
    const AxisScale& axis = scene.axes[a];
    const int lineRow = a == 0 ? axisRow : top - 1, labelRow = a == 0 ? axisRow + 1 : top - 2;
    std::vector<int> at, start;
    std::vector<LabelExtent> extents;
    for (size_t i = 0; i < axis.ticks.size(); ++i) {
      at.push_back(plotLeft + static_cast<int>(px(axis, axis.ticks[i]) / 2));
      const int w = TextWidth(axis.labels[i]);
      start.push_back(std::clamp(at.back() - w / 2, 0, std::max(view.columns - w, 0)));
      extents.push_back({start.back() + w / 2.0, w / 2.0, w / 2.0});
    }
    const std::vector<bool> shown = LabelsThatFit(extents, 1, !axis.log);
    for (size_t i = 0; i < axis.ticks.size(); ++i) {
      canvas.Put(at[i], lineRow, a == 0 ? "┬" : "┴", kWhite);
      if (shown[i]) canvas.Text(start[i], labelRow, axis.labels[i], kWhite, view.columns);
    }
  }
  // Each offset once, at its axis's end.
  auto rightAligned = [&](int row, const std::string& text, int end) {
    canvas.Text(std::max(end - TextWidth(text), 0), row, text, kWhite, end);
  };
  if (xOffset) rightAligned(axisRow + 2, xAxis.offsetLabel, rightAxis + 1);
  if (topOffsets) {
    canvas.Text(0, 0, yAxis.offsetLabel, kWhite, view.columns);
    std::string right = x2 ? scene.axes[2].offsetLabel : "";
    if (y2 && !scene.axes[3].offsetLabel.empty()) right += (right.empty() ? "" : "  ") + scene.axes[3].offsetLabel;
    if (!right.empty()) rightAligned(0, right, view.columns);
  }

  // Plots.
  const Box dotBox{0, 0, static_cast<double>(dots.width() - 1), static_cast<double>(dots.height() - 1)};
  auto drawPaths = [&](const std::vector<Path>& paths, uint8_t colour) {
    for (const Path& path : ClipPaths(paths, dotBox)) {
      for (size_t k = 0; k < path.size(); ++k) {
        const int x = static_cast<int>(std::lround(path[k].x)), y = static_cast<int>(std::lround(path[k].y));
        if (k == 0) {
          dots.Set(x, y, colour);
        } else {
          dots.Line(static_cast<int>(std::lround(path[k - 1].x)), static_cast<int>(std::lround(path[k - 1].y)), x, y,
                    colour);
        }
      }
    }
  };
  for (size_t i = 0; i < scene.series.size(); ++i) {
    const PlotSeries& s = scene.series[i];
    const uint8_t colour = GraphColour(i);
    const PlotKind kind = s.kind();
    const Projection projection{area, &scene.axes[s.xAxis], &scene.axes[s.yAxis]};
    const std::vector<std::optional<Pixel>> at = projection.Pixels(s.points);
    if (kind.line()) {
      drawPaths(LinePaths(kind.shape, at), colour);
      continue;
    }
    if (kind.bar()) {
      const bool vertical = kind.shape == Shape::kVerticalBar;
      const double base = projection.BarBase(vertical);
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
  if (scene.fit) {
    const Projection fit{area, &scene.axes[0], &scene.axes[1]};
    drawPaths(LinePaths(Shape::kLine, fit.Pixels(scene.fit->points)), kWhite);
  }
  dots.Paint(canvas, plotLeft, top);

  // Legend and notes.
  for (int r = 0; r < infoRows; ++r) {
    int column = 0;
    for (const auto& [text, colour] : info[r].parts) {
      column = canvas.Text(column, axisRow + below + r, text, colour, view.columns) + 2;
    }
  }
  return view;
}

}  // namespace graph
