#include "pc98/screen_svg.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/clock.h"
#include "pc98/console.h"

namespace pc98 {
namespace {

class ScreenSvgTest : public ::testing::Test {
 protected:
  void At(int col, int row, uint16_t attr, std::string_view sjis) {
    console.GotoXY(col, row);
    console.SetAttribute(attr);
    console.Write(sjis);
  }

  Memory memory;
  Clock clock{true};
  Console console{memory, clock, false};
};

TEST_F(ScreenSvgTest, AttributesBecomeShapesAndEachGlyphSitsAtItsCell) {
  console.ClearScreen();
  At(1, 1, 0x0007, "a<&>");
  At(1, 2, 0x0203, "RV");      // cyan reversed
  At(1, 3, 0x0102, "B");       // green blinking
  At(1, 4, 0x0406, "U");       // yellow underlined
  At(1, 5, 0x0807, " ");       // the vertical line in a blank cell
  At(1, 6, 0x8007, "hidden");  // secret
  At(1, 7, 0x0007,
     "\x8E\xC0"
     "x");  // 実 over two cells, then x
  console.SetKanji(false);
  At(1, 8, 0x0007, "\x95");  // a line piece
  At(1, 9, 0x0007, "A\\");   // A, backslash
  const std::string svg = ScreenSvg(memory, kNormalScreen);

  struct Case {
    const char* what;
    const char* part;
  } cases[] = {
      {"the size", "width=\"640\" height=\"400\""},
      {"text escaped, each glyph at its cell",
       "<text y=\"13\" fill=\"#ffffff\"><tspan x=\"0\">a</tspan><tspan x=\"8\">&lt;</tspan>"
       "<tspan x=\"16\">&amp;</tspan><tspan x=\"24\">&gt;</tspan></text>"},
      {"reverse behind", "<rect x=\"0\" y=\"16\" width=\"16\" height=\"16\" fill=\"#00ffff\"/>"},
      {"reverse ink", "<text y=\"29\" fill=\"#000000\"><tspan x=\"0\">R</tspan><tspan x=\"8\">V</tspan></text>"},
      {"blink", "fill=\"#00ff00\" class=\"blink\"><tspan x=\"0\">B</tspan></text>"},
      {"underline", "<rect x=\"0\" y=\"63\" width=\"8\" height=\"1\" fill=\"#ffff00\"/>"},
      {"vertical line", "<rect x=\"0\" y=\"64\" width=\"1\" height=\"16\" fill=\"#ffffff\"/>"},
      {"double width", "<text y=\"109\" fill=\"#ffffff\"><tspan x=\"0\">実</tspan><tspan x=\"16\">x</tspan></text>"},
      {"line piece as a shape", "<rect x=\"0\" y=\"119\" width=\"4\" height=\"1\" fill=\"#ffffff\"/>"},
      {"a backslash, not the yen sign of a Japanese font",
       "<text x=\"16\" y=\"141\" transform=\"scale(0.5 1)\" fill=\"#ffffff\">＼</text>"},
  };
  for (const Case& c : cases) EXPECT_NE(svg.find(c.part), std::string::npos) << c.what << "\n" << svg;
  EXPECT_EQ(svg.find("hidden"), std::string::npos);
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

// The picture as a viewer draws it: librsvg on cairo, as rsvg-convert and
// the PNG graph do. A pixel is ink when its green is bright (every glyph
// here is white on black).
class Rendered {
 public:
  static std::optional<Rendered> Of(const std::string& svg) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    if (!handle) {
      if (error) g_error_free(error);
      return std::nullopt;
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) return std::nullopt;
    Rendered r;
    r.width_ = static_cast<int>(std::ceil(w));
    r.height_ = static_cast<int>(std::ceil(h));
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width_, r.height_), cairo_surface_destroy);
    {
      std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
      const RsvgRectangle viewport{0, 0, w, h};
      if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        if (error) g_error_free(error);
        return std::nullopt;
      }
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    r.ink_.resize(static_cast<size_t>(r.width_ * r.height_));
    for (int y = 0; y < r.height_; ++y) {
      for (int x = 0; x < r.width_; ++x) {
        const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        r.ink_[static_cast<size_t>(y * r.width_ + x)] = ((argb >> 8) & 0xFF) > 96;
      }
    }
    return r;
  }

  // The ink of `cells` cells from (col, row), 1-based, row after row.
  std::vector<bool> Cells(int col, int row, int cells = 1) const {
    std::vector<bool> out;
    for (int y = (row - 1) * kSvgCellHeight; y < row * kSvgCellHeight; ++y) {
      for (int x = (col - 1) * kSvgCellWidth; x < (col - 1 + cells) * kSvgCellWidth; ++x) {
        out.push_back(ink_[static_cast<size_t>(y * width_ + x)]);
      }
    }
    return out;
  }
  static int Count(const std::vector<bool>& ink) {
    int n = 0;
    for (bool b : ink) n += b;
    return n;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<bool> ink_;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(ScreenSvgTest, EachGlyphInksItsOwnCellsInLibrsvg) {
  console.ClearScreen();
  At(1, 2, 0x0007, "0123456789ABCDEFGHIJ");                 // a run, blank cells after it
  At(1, 4, 0x0007, "\x8E\xC0 \x8D\x73 \x8C\xFB \x8C\xFB");  // 実 行, and two placeholders
  std::string svg = ScreenSvg(memory, kNormalScreen);
  // Codepoints no font has in the placeholders' cells: what a missing
  // glyph looks like.
  svg = Replaced(svg, "口", "\xEE\x80\x80");
  svg = Replaced(svg, "口", "\xEE\x80\x81");
  ASSERT_EQ(svg.find("口"), std::string::npos);
  const std::optional<Rendered> png = Rendered::Of(svg);
  ASSERT_TRUE(png);

  for (int col = 21; col <= 80; ++col) EXPECT_EQ(Rendered::Count(png->Cells(col, 2)), 0) << "row 2, cell " << col;
  for (int col = 1; col <= 20; ++col) EXPECT_GT(Rendered::Count(png->Cells(col, 2)), 3) << "row 2, cell " << col;
  const std::vector<bool> jitsu = png->Cells(1, 4, 2), gyou = png->Cells(4, 4, 2);
  const std::vector<bool> missing = png->Cells(7, 4, 2), missing2 = png->Cells(10, 4, 2);
  EXPECT_EQ(Rendered::Count(png->Cells(3, 4)), 0);  // the blank between them
  EXPECT_GT(Rendered::Count(jitsu), 30);
  EXPECT_GT(Rendered::Count(gyou), 30);
  EXPECT_NE(jitsu, gyou);
  // A kanji drawn is no missing-glyph box: it holds far from all of the ink
  // two missing glyphs share (the box's frame).
  std::vector<bool> frame(missing.size());
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = missing[i] && missing2[i];
  ASSERT_GT(Rendered::Count(frame), 20) << "the missing-glyph box drew nothing";
  for (const std::vector<bool>* kanji : {&jitsu, &gyou}) {
    int shared = 0;
    for (size_t i = 0; i < frame.size(); ++i) shared += frame[i] && (*kanji)[i];
    EXPECT_LT(shared * 10, Rendered::Count(frame) * 8) << "a kanji drawn as the missing-glyph box";
  }

  // In a font of another advance the glyphs still start at their cells:
  // the run ends where it did.
  const std::string font = "font-family:";
  const size_t from = svg.find(font) + font.size(), to = svg.find(';', from);
  const std::optional<Rendered> other = Rendered::Of(svg.replace(from, to - from, "'DejaVu Sans Mono',monospace"));
  ASSERT_TRUE(other);
  for (int col = 22; col <= 80; ++col) EXPECT_EQ(Rendered::Count(other->Cells(col, 2)), 0) << "row 2, cell " << col;
  EXPECT_GT(Rendered::Count(other->Cells(20, 2)), 3);
}

TEST_F(ScreenSvgTest, HighResolutionHas31Rows) {
  EXPECT_NE(ScreenSvg(memory, kHiResScreen).find("width=\"640\" height=\"496\""), std::string::npos);
}

}  // namespace
}  // namespace pc98
