#include "pc98/cell_shapes.h"

#include <gtest/gtest.h>

#include <string>

#include "pc98/screen_dump.h"
#include "util/utf8.h"

namespace pc98 {
namespace {

TEST(CellShapesTest, LinesRunEdgeToEdgeOnWholePixels) {
  struct Case {
    char32_t code;
    std::string shape;
  } cases[] = {
      {U'─',
       "<rect x=\"19\" y=\"39\" width=\"5\" height=\"1\" fill=\"#fff\"/>\n"
       "<rect x=\"16\" y=\"39\" width=\"4\" height=\"1\" fill=\"#fff\"/>\n"},
      {U'┃',
       "<rect x=\"19\" y=\"32\" width=\"2\" height=\"9\" fill=\"#fff\"/>\n"
       "<rect x=\"19\" y=\"39\" width=\"2\" height=\"9\" fill=\"#fff\"/>\n"},
      {U'┌',
       "<rect x=\"19\" y=\"39\" width=\"5\" height=\"1\" fill=\"#fff\"/>\n"
       "<rect x=\"19\" y=\"39\" width=\"1\" height=\"9\" fill=\"#fff\"/>\n"},
      {U'▄', "<rect x=\"16\" y=\"40\" width=\"8\" height=\"8\" fill=\"#fff\"/>\n"},
      {U'▏', "<rect x=\"16\" y=\"32\" width=\"1\" height=\"16\" fill=\"#fff\"/>\n"},
      {U'A', ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CellShape(c.code, 16, 32, 8, 16, "#fff"), c.shape) << c.shape;
}

// Whatever the single-byte set and the NEC line rows show as graphics is
// drawn to fit its cell, not left to a font.
TEST(CellShapesTest, EveryPc98GraphicFitsItsCell) {
  for (int code = 0x80; code <= 0xFF; ++code) {
    if (code >= 0xA1 && code <= 0xDF) continue;  // half-width katakana: a font's own
    const std::string glyph = CellGlyph(static_cast<uint8_t>(code));
    if (glyph == " " || glyph == "\\") continue;
    const char32_t c = util::ScanUtf8(glyph).code;
    EXPECT_TRUE(!CellShape(c, 0, 0, 8, 16, "#fff").empty() || DrawnHalfWidth(c)) << std::hex << code << " " << glyph;
  }
  for (char32_t c = 0x2500; c <= 0x254B; ++c)
    EXPECT_NE(CellShape(c, 0, 0, 16, 16, "#fff"), "") << std::hex << static_cast<uint32_t>(c);
}

}  // namespace
}  // namespace pc98
