#include "pc98/screen_svg.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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
  At(1, 2, 0x0203, "RV");                // cyan reversed
  At(1, 3, 0x0102, "B");                 // green blinking
  At(1, 4, 0x0406, "U");                 // yellow underlined
  At(1, 5, 0x0807, " ");                 // the vertical line in a blank cell
  At(1, 6, 0x8007, "hidden");            // secret
  At(1, 7, 0x0007, "\x8E\xC0" "x");      // 実 over two cells, then x
  console.SetKanji(false);
  At(1, 8, 0x0007, "\x95");              // a line piece
  const std::string svg = ScreenSvg(memory, kNormalScreen);

  struct Case {
    const char* what;
    const char* part;
  } cases[] = {
      {"the size", "width=\"640\" height=\"400\""},
      {"text escaped", "<text x=\"0 8 16 24\" y=\"13\" fill=\"#ffffff\">a&lt;&amp;&gt;</text>"},
      {"reverse behind", "<rect x=\"0\" y=\"16\" width=\"16\" height=\"16\" fill=\"#00ffff\"/>"},
      {"reverse ink", "<text x=\"0 8\" y=\"29\" fill=\"#000000\">RV</text>"},
      {"blink", "fill=\"#00ff00\" class=\"blink\">B</text>"},
      {"underline", "<rect x=\"0\" y=\"63\" width=\"8\" height=\"1\" fill=\"#ffff00\"/>"},
      {"vertical line", "<rect x=\"0\" y=\"64\" width=\"1\" height=\"16\" fill=\"#ffffff\"/>"},
      {"double width", "<text x=\"0 16\" y=\"109\" fill=\"#ffffff\">実x</text>"},
      {"line piece as a shape", "<rect x=\"0\" y=\"119\" width=\"4\" height=\"1\" fill=\"#ffffff\"/>"},
  };
  for (const Case& c : cases) EXPECT_NE(svg.find(c.part), std::string::npos) << c.what << "\n" << svg;
  EXPECT_EQ(svg.find("hidden"), std::string::npos);
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST_F(ScreenSvgTest, HighResolutionHas31Rows) {
  EXPECT_NE(ScreenSvg(memory, kHiResScreen).find("width=\"640\" height=\"496\""), std::string::npos);
}

}  // namespace
}  // namespace pc98
