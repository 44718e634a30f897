// Screens as SVG pictures: run --screen-svg, host --screen-svg, the batch
// line screen-svg, and the README's pictures, which must render and be
// the ones the script makes now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxResult;
using kxtest::Sh;

std::string Q(const fs::path& p) { return kxtest::ShellQuoted(p.string()); }

// The picture's text with its markup taken out (each glyph is an element
// of its own).
std::string TextOf(const std::string& svg) {
  std::string text;
  bool inTag = false;
  for (char c : svg) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  return text;
}

// rsvg-convert's picture of `svg`: its width and height, or why there is none.
struct Rendered {
  int width = 0, height = 0;
  std::string said;
};
Rendered Render(const fs::path& svg) {
  const fs::path png = fs::path(svg).replace_extension(".png");
  Rendered r;
  KxResult run = Sh("rsvg-convert " + Q(svg) + " -o " + Q(png));
  r.said = run.out;
  const std::string bytes = kxtest::ReadFile(png);
  if (run.status != 0 || bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return r;
  auto word = [&bytes](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<int>(v);
  };
  r.width = word(16);
  r.height = word(20);
  return r;
}

TEST(KxhostScreenSvgTest, RunHostAndBatchWriteScreensThatRender) {
  kxtest::KxhostFolder folder("svg");
  std::ofstream(folder.dir() / "runs.txt") << "run fitlegend --screen-svg " << (folder.dir() / "legend.svg").string()
                                           << " <CR>x\nscreen-svg " << (folder.dir() / "after.svg").string() << "\n";
  struct Case {
    std::string args;
    int status;
    const char* says;  // in the output
    std::string svg;
    const char* shows;  // in the picture's text
  } cases[] = {
      {"run color --keys '<CR>' --screen-svg color.svg", 125, "input script exhausted while COLOR waits", "color.svg",
       "Customize"},
      {"host --keys r --screen --screen-svg host.svg", 125, "FFT       Fourier transform", "host.svg", "Fourier"},
      {"host --keys 'qy' --screen-svg quit.svg", 0, "", "quit.svg", "Kurvex"},
      {"batch runs.txt", 0, "FITLEGEND exit 0", "legend.svg", "Data"},
      {"batch runs.txt", 0, "FITLEGEND exit 0", "after.svg", "directory"},
      {"run color --keys '<CR>' --screen-svg no/such/dir/c.svg", 125, "run COLOR: cannot write \"no/such/dir/c.svg\"",
       "", ""},
  };
  for (const Case& c : cases) {
    const KxResult r = Sh("cd " + Q(folder.dir()) + " && " + Q(KX_KXHOST) + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    if (c.svg.empty()) continue;
    const fs::path svg = folder.dir() / c.svg;
    EXPECT_NE(TextOf(kxtest::ReadFile(svg)).find(c.shows), std::string::npos) << c.svg;
    const Rendered png = Render(svg);
    EXPECT_EQ(std::make_pair(png.width, png.height), std::make_pair(640, 400)) << c.svg << ": " << png.said;
  }
}

TEST(KxhostScreenSvgTest, TheReadmePicturesRenderAndAreTheOnesTheScriptMakesNow) {
  kxtest::KxhostFolder folder("shots");
  const fs::path docs = fs::path(KX_SOURCE_DIR) / "docs/screenshots";
  const KxResult made = Sh(Q(docs / "make.sh") + " " + Q(KX_KXHOST) + " " + Q(folder.dir()));
  ASSERT_EQ(made.status, 0) << made.out;
  auto svgs = [](const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".svg") names.insert(e.path().filename().string());
    }
    return names;
  };
  const std::set<std::string> names = svgs(folder.dir());
  EXPECT_FALSE(names.empty());
  EXPECT_EQ(svgs(docs), names) << "./kx screenshots remakes docs/screenshots/";
  for (const std::string& name : names) {
    EXPECT_TRUE(kxtest::ReadFile(docs / name) == kxtest::ReadFile(folder.dir() / name))
        << "docs/screenshots/" << name << " is not what the screens look like now: ./kx screenshots remakes it";
    const Rendered png = Render(folder.dir() / name);
    EXPECT_GT(png.width, 0) << name << ": " << png.said;
  }
}

}  // namespace
