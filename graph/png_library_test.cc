// The PNG libraries opened at run time: what a user without them is told,
// and a picture drawn through the functions found.
#include "graph/png_library.h"

#include <gtest/gtest.h>

#include <string>

#include "graph/png_plot.h"

namespace graph {
namespace {

TEST(PngLibraryTest, AMissingLibraryNamesItselfAndThePackageToInstall) {
  const struct {
    const char* rsvg;
    const char* cairo;
    const char* message;  // the start of it; the loader's reason follows
  } cases[] = {
      {"libkx-absent.so.9", kCairoSoname,
       "a PNG needs libkx-absent.so.9 (apt-get install librsvg2-2), which cannot be loaded: "},
      {kRsvgSoname, "libkx-absent.so.9",
       "a PNG needs libkx-absent.so.9 (apt-get install libcairo2), which cannot be loaded: "},
      // A library of that name without the functions: an older one.
      {"libm.so.6", kCairoSoname,
       "a PNG needs a newer libm.so.6 (apt-get install librsvg2-2): it has no rsvg_handle_new_from_data"},
      {kRsvgSoname, "libm.so.6",
       "a PNG needs a newer libm.so.6 (apt-get install libcairo2): it has no cairo_image_surface_create"},
  };
  for (const auto& c : cases) {
    const util::Result<PngLibrary> lib = OpenPngLibrary(c.rsvg, c.cairo);
    ASSERT_FALSE(lib.ok()) << c.rsvg << " " << c.cairo;
    EXPECT_EQ(lib.error().rfind(c.message, 0), 0u) << lib.error();
    EXPECT_EQ(lib.error().find('\n'), std::string::npos) << lib.error();
  }
  // The loader's own words follow, without the soname again.
  EXPECT_EQ(OpenPngLibrary("libkx-absent.so.9", kCairoSoname).error(),
            "a PNG needs libkx-absent.so.9 (apt-get install librsvg2-2), which cannot be loaded: "
            "cannot open shared object file: No such file or directory");
}

TEST(PngLibraryTest, TheInstalledLibrariesDrawTheSvgAtItsSize) {
  ASSERT_TRUE(ThePngLibrary().ok()) << ThePngLibrary().error();
  const util::Result<std::string> png = RenderPng(
      "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='70'>"
      "<rect width='300' height='70' fill='#fff'/><path d='M0 0L300 70' stroke='#000'/></svg>");
  ASSERT_TRUE(png.ok()) << png.error();
  ASSERT_GT(png->size(), 24u);
  EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
  // IHDR: width and height, big-endian, after the chunk's length and name.
  auto word = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>((*png)[at + i]);
    return v;
  };
  EXPECT_EQ(png->substr(12, 4), "IHDR");
  EXPECT_EQ(word(16), 300u);
  EXPECT_EQ(word(20), 70u);

  const util::Result<std::string> broken = RenderPng("<svg");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().rfind("the graph cannot be rendered: ", 0), 0u) << broken.error();
}

}  // namespace
}  // namespace graph
