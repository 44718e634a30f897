// The host draws what FFT and CALC registered, and fits: driven through
// kxhost as a user drives it.

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/kxhost/tests/kxhost_test_support.h"
#include "graph/svg_test_reader.h"

namespace {

namespace fs = std::filesystem;
namespace svg = graph::svg_test;

class PlotFitTest : public ::testing::Test {
 protected:
  // kxhost on the test's state file with A: its drive folder; stdout and
  // stderr together.
  std::string Kx(const std::vector<std::string>& args, int* status = nullptr) {
    const kxtest::KxResult r = folder_.Run(args);
    if (status) *status = r.status;
    return r.out;
  }

  void Write(const std::string& name, const std::string& bytes) { kxtest::WriteFile(folder_.file(name), bytes); }
  std::string Read(const fs::path& p) { return kxtest::ReadFile(p); }

  // The SVG of `kxhost plot --out`.
  std::string Plot() {
    int status = -1;
    const std::string out = Kx({"plot", "--out", (dir_ / "graph.svg").string()}, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
    return Read(dir_ / "graph.svg");
  }

  kxtest::KxhostFolder folder_{"plot", "drive"};
  const fs::path dir_ = folder_.dir();
};

TEST_F(PlotFitTest, TheDemosSpectrumPeaksAtTheSinesFrequency) {
  // The demo's FFT run: the noisy 16 Hz sine, 256 samples over 1 s, as
  // real data with range 1, so line k of the spectrum is k Hz.
  fs::copy_file(fs::path(KX_SOURCE_DIR) / "samples" / "NOISE.DAT", dir_ / "drive" / "NOISE.DAT");
  int status = -1;
  const std::string ran = Kx({"run", "fft", "--keys",
                              "<HOME><CR><S-HOME>N*.DAT<CR><CR><DOWN><DOWN><CR><S-HOME>2<CR>"
                              "<DOWN><DOWN><CR>1<CR><DOWN><DOWN><DOWN><DOWN><CR><DOWN><CR>"},
                             &status);
  ASSERT_EQ(status, 0) << ran;

  const std::string graph = Plot();
  ASSERT_NE(svg::PlotGroup(graph, 3).find("data-legend=\"絶対値 absolute value\""), std::string::npos);
  const std::vector<std::vector<svg::Pixel>> runs = svg::PlotRuns(graph, 3);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 256u);
  // The highest point below half the sampling rate (a real signal's
  // spectrum mirrors itself above it).
  const svg::Axis x = svg::ReadAxis(graph, "tick-x"), y = svg::ReadAxis(graph, "tick-y");
  const svg::Pixel* top = nullptr;
  for (const svg::Pixel& p : runs[0]) {
    if (x.Value(p.x) < 128 && (!top || p.y < top->y)) top = &p;
  }
  ASSERT_TRUE(top);
  EXPECT_NEAR(x.Value(top->x), 16, 0.5);
  EXPECT_GT(y.Value(top->y), 4);  // a unit sine gives sqrt(256) / 2 = 8
}

TEST_F(PlotFitTest, TheCalcCurveOfSinCrossesZeroAtPi) {
  int status = -1;
  const std::string ran =
      Kx({"run", "calc", "--keys", "<^A><^X><CR>SIN(X)<CR><^X><^X><CR>6.283185307179586<CR><^F><^E><CR>"}, &status);
  ASSERT_EQ(status, 0) << ran;

  const std::string graph = Plot();
  const std::vector<std::vector<svg::Pixel>> runs = svg::PlotRuns(graph, 1);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 101u);
  const svg::Axis x = svg::ReadAxis(graph, "tick-x"), y = svg::ReadAxis(graph, "tick-y");
  const double zero = y.PixelOf(0);
  // Where the curve passes from one side of the zero line to the other,
  // through a point on it or between two points.
  std::vector<double> crossings;
  const svg::Pixel* last = nullptr;  // the last point off the zero line
  const svg::Pixel* on = nullptr;    // a point on it since then
  for (const svg::Pixel& p : runs[0]) {
    if (std::fabs(p.y - zero) < 0.005) {
      on = &p;
      continue;
    }
    if (last && (last->y - zero) * (p.y - zero) < 0) {
      crossings.push_back(on ? x.Value(on->x)
                             : x.Value(last->x + (p.x - last->x) * (zero - last->y) / (p.y - last->y)));
    }
    last = &p;
    on = nullptr;
  }
  ASSERT_EQ(crossings.size(), 1u);  // the ends lie on the zero line and cross nothing
  EXPECT_NEAR(crossings[0], M_PI, 0.01);
}

TEST_F(PlotFitTest, AQuadraticFitGoesToFitResultAndFitlegendWritesIt) {
  std::string data = "# x y\r\n";
  for (int i = -4; i <= 6; ++i) {
    const double v = i * 0.5;
    data += std::to_string(v) + " " + std::to_string(1 - 2 * v + 0.5 * v * v) + "\r\n";
  }
  Write("QUAD.DAT", data);
  int status = -1;
  std::string out = Kx({"set", "dataFileTable.count=1", "dataFileTable.entries[1].path=A:\\QUAD.DAT",
                        "dataFileTable.entries[1].xColumn=1", "dataFileTable.entries[1].yColumn=2",
                        "dataFileTable.entries[1].entryStepLines=1", "dataFileTable.entries[1].entryFinalLine=-1"},
                       &status);
  ASSERT_EQ(status, 0) << out;

  out = Kx({"fit", "1", "poly2"}, &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out.substr(0, 34), "fit 1 poly2: fitKind 2, coefficien") << out;

  const nlohmann::json fit = nlohmann::json::parse(Kx({"dump"}))["fitResult"];
  EXPECT_EQ(fit["fitKind"], 2);
  EXPECT_EQ(fit["coefficientCount"], 3);
  EXPECT_NEAR(fit["coefficients"][0].get<double>(), 1, 1e-9);
  EXPECT_NEAR(fit["coefficients"][1].get<double>(), -2, 1e-9);
  EXPECT_NEAR(fit["coefficients"][2].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(fit["coefficients"][3], 0);
  EXPECT_NEAR(fit["correlation"].get<double>(), 1, 1e-12);

  // FITLEGEND: "◎設定終了" is the current item; any key closes the message.
  out = Kx({"run", "fitlegend", "--keys", "<CR> "}, &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(Kx({"dump"}).find("\"stringText\": \"Y=1.000000-2.000000X+5.000000E-1X^2@ r=1.000000\""),
            std::string::npos);

  // The graph draws the fit over the data's X range, labelled as FITLEGEND
  // writes it, and shows the legend string FITLEGEND placed.
  const std::string graph = Plot();
  const std::string label = "Y=1.000000-2.000000X+5.000000E-1X^2@ r=1.000000";
  const size_t curve = graph.find("<g class=\"fit\" data-label=\"" + label + "\"");
  ASSERT_NE(curve, std::string::npos);
  const std::string fitGroup = graph.substr(curve, graph.find("</g>", curve) - curve);
  const size_t points = fitGroup.find("points=\"");
  ASSERT_NE(points, std::string::npos);
  const svg::Axis x = svg::ReadAxis(graph, "tick-x"), y = svg::ReadAxis(graph, "tick-y");
  const double firstX = std::stod(fitGroup.substr(points + 8));
  EXPECT_NEAR(x.Value(firstX), -2, 0.02);
  const size_t last = fitGroup.rfind(' ');
  const double lastX = std::stod(fitGroup.substr(last + 1)),
               lastY = std::stod(fitGroup.substr(fitGroup.find(',', last) + 1));
  EXPECT_NEAR(x.Value(lastX), 3, 0.02);
  EXPECT_NEAR(y.Value(lastY), 1 - 2 * 3 + 0.5 * 9, 0.02);
  EXPECT_NE(graph.find("<text class=\"legend-string\" xml:space=\"preserve\" x=\"70.00\" y=\"554.00\">"
                       "Y=1.000000-2.000000X+5.000000E-1X<tspan class=\"raised\" dy=\"-4\" "
                       "font-size=\"8.4\">2</tspan><tspan dy=\"4\"> r=1.000000</tspan></text>"),
            std::string::npos);
}

TEST_F(PlotFitTest, ThePngIsTheSvgsPictureAndOtherPicturesOrNoDataAreRefused) {
  int status = -1;
  std::string out = Kx({"plot", "--out", (dir_ / "g.svg").string()}, &status);
  EXPECT_EQ(status, 125);
  EXPECT_EQ(out, "kxhost: plot: no data file\n");

  Write("LINE.DAT", "0 1\r\n1 3\r\n2 2\r\n");
  Kx({"set", "dataFileTable.count=1", "dataFileTable.entries[1].path=A:\\LINE.DAT",
      "dataFileTable.entries[1].xColumn=1", "dataFileTable.entries[1].yColumn=2",
      "dataFileTable.entries[1].entryStepLines=1", "dataFileTable.entries[1].entryFinalLine=-1",
      "dataFileTable.entries[1].plotType=9", "dataFileTable.entries[1].legend=実数部"},
     &status);
  ASSERT_EQ(status, 0);
  out = Kx({"plot", "--out", (dir_ / "g.pdf").string()}, &status);
  EXPECT_EQ(status, 125);
  // Refused as the command is read, with the hint to its help.
  EXPECT_EQ(out.rfind("kxhost: plot: \"" + (dir_ / "g.pdf").string() + "\": the picture is FILE.svg or FILE.png (", 0),
            0u)
      << out;
  EXPECT_FALSE(fs::exists(dir_ / "g.pdf"));

  ASSERT_EQ(Kx({"plot", "--out", (dir_ / "g.svg").string()}, &status), "");
  ASSERT_EQ(Kx({"plot", "--out", (dir_ / "g.PNG").string()}, &status), "");
  ASSERT_EQ(status, 0);
  const std::string svgText = Read(dir_ / "g.svg");
  EXPECT_EQ(Read(dir_ / "g.PNG").substr(1, 3), "PNG");

  // The PNG decodes to the very pixels of the SVG rendered.
  cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ / "g.PNG").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), nullptr);
  ASSERT_NE(handle, nullptr);
  const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  gdouble sw = 0, sh = 0;
  ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(handle, &sw, &sh));
  EXPECT_EQ(w, static_cast<int>(std::ceil(sw)));
  EXPECT_EQ(h, static_cast<int>(std::ceil(sh)));
  cairo_surface_t* rendered = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(rendered);
  const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  ASSERT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, nullptr));
  cairo_destroy(cr);
  cairo_surface_flush(rendered);
  cairo_surface_flush(png);
  const int stride = cairo_image_surface_get_stride(png);
  ASSERT_EQ(stride, cairo_image_surface_get_stride(rendered));
  const unsigned char* a = cairo_image_surface_get_data(png);
  const unsigned char* b = cairo_image_surface_get_data(rendered);
  size_t differ = 0, painted = 0;
  for (int row = 0; row < h; ++row) {
    for (int i = 0; i < w * 4; ++i) {
      differ += a[row * stride + i] != b[row * stride + i];
      painted += a[row * stride + i] != 0xFF;
    }
  }
  EXPECT_EQ(differ, 0u);
  EXPECT_GT(painted, 1000u);  // not a blank page
  cairo_surface_destroy(rendered);
  cairo_surface_destroy(png);
  g_object_unref(handle);
}

TEST_F(PlotFitTest, BadCommandsAndFailedFitsSayWhyAndChangeNothing) {
  Write("FLAT.DAT", "1 5\r\n1 6\r\n");
  int status = -1;
  Kx({"set", "dataFileTable.count=2", "dataFileTable.entries[1].path=A:\\FLAT.DAT",
      "dataFileTable.entries[1].xColumn=1", "dataFileTable.entries[1].yColumn=2",
      "dataFileTable.entries[1].entryStepLines=1", "dataFileTable.entries[1].entryFinalLine=-1",
      "dataFileTable.entries[2].path=A:\\NONE.DAT"},
     &status);
  ASSERT_EQ(status, 0);
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"fit", "1", "poly1"}, "kxhost: fit 1 poly1: the points do not determine it"},
      {{"fit", "1", "poly3"}, "kxhost: fit 1 poly3: needs at least 4 points, has 2"},
      {{"fit", "2", "exp"}, "kxhost: fit 2 exp: A:\\NONE.DAT: cannot be read: No such file or directory"},
      {{"fit", "3", "log"}, "kxhost: fit 3 log: no entry 3 (the table holds 2)"},
      {{"fit", "1", "cubic"}, "kxhost: fit: unknown model \"cubic\""},
      {{"fit", "21", "poly1"}, "kxhost: fit: the entry is a number from 1 to 20"},
      {{"fit", "1"}, "kxhost: fit needs ENTRY and MODEL"},
      {{"plot", "--out"}, "kxhost: plot: --out needs a value"},
      {{"plot", "--svg"}, "kxhost: plot: unknown option \"--svg\""},
      {{"plot", "--out", "/nonexistent-dir/x.svg"}, "kxhost: plot: cannot write"},
      {{"plot", "--out", "/nonexistent-dir/x.png"}, "kxhost: plot: cannot write"},
      {{"plot", "--out", "x.png.txt"}, "kxhost: plot: \"x.png.txt\": the picture is FILE.svg or FILE.png"},
  };
  for (const auto& c : cases) {
    const std::string out = Kx(c.args, &status);
    EXPECT_EQ(status, 125) << out;
    EXPECT_EQ(out.substr(0, c.error.size()), c.error) << out;
  }
  EXPECT_NE(Kx({"dump"}).find("\"fitKind\": -1,"), std::string::npos);

  // The graph still shows what it can, and says what it cannot.
  const std::string out = Kx({"plot", "--out", (dir_ / "g.svg").string()}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "plot: entry 2: A:\\NONE.DAT: cannot be read: No such file or directory\n");
  EXPECT_EQ(svg::PlotRuns(Read(dir_ / "g.svg"), 1).size(), 1u);
}

TEST_F(PlotFitTest, AFitWhoseDoublesCannotHoldItsCurveSaysHowToShiftX) {
  // y = 3x + 2 + noise at x = 1e6 .. 1e6 + 100.
  std::string data;
  for (int i = 0; i < 200; ++i) {
    char line[64];
    const double x = 1e6 + i * 0.5;
    std::snprintf(line, sizeof line, "%.1f %.6f\r\n", x, 3 * x + 2 + ((i * 7919) % 1000) / 1000.0 - 0.5);
    data += line;
  }
  Write("OFF.DAT", data);
  int status = -1;
  Kx({"add", "A:\\OFF.DAT"}, &status);
  ASSERT_EQ(status, 0);
  for (const char* model : {"poly1", "poly2", "poly3"}) {
    const std::string out = Kx({"fit", "1", model}, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
  std::string out = Kx({"fit", "1", "poly5"}, &status);
  EXPECT_EQ(status, 0) << out;  // the best doubles are stored all the same
  const size_t second = out.find('\n') + 1;
  EXPECT_EQ(out.substr(0, second).find("fit 1 poly5: fitKind 5, coefficients"), 0u) << out;
  EXPECT_EQ(out.substr(second, 58), "fit 1 poly5: the stored coefficients miss the fitted curve") << out;
  EXPECT_NE(out.find("; shift X with the entry's X expression, e.g. X-1000000\n"), std::string::npos) << out;
  EXPECT_EQ(nlohmann::json::parse(Kx({"dump"}))["fitResult"]["fitKind"], 5);

  // An X expression of its own is kept inside the one suggested; shifted,
  // the doubles hold the curve.
  ASSERT_EQ(Kx({"set", "dataFileTable.entries[1].xExpression=X*2"}, &status), "");
  out = Kx({"fit", "1", "poly5"}, &status);
  EXPECT_NE(out.find("e.g. (X*2)-2000000\n"), std::string::npos) << out;
  ASSERT_EQ(Kx({"set", "dataFileTable.entries[1].xExpression=X-1000000"}, &status), "");
  out = Kx({"fit", "1", "poly5"}, &status);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST_F(PlotFitTest, InOneHostLifeTheFitCurveSpansTheEntryFitted) {
  Write("WIDE.DAT", "0 0\r\n50 10\r\n100 0\r\n");
  Write("SLIVER.DAT", "40 5\r\n42 5.5\r\n45 5\r\n");
  int status = -1;
  Kx({"add", "A:\\WIDE.DAT"}, &status);
  Kx({"add", "A:\\SLIVER.DAT"}, &status);
  Write("batch.txt", "fit 2 poly1\nplot --out " + (dir_ / "g.svg").string() + "\n");
  const std::string out = Kx({"batch", (dir_ / "drive" / "batch.txt").string()}, &status);
  ASSERT_EQ(status, 0) << out;
  std::string graph = Read(dir_ / "g.svg");
  svg::Axis x = svg::ReadAxis(graph, "tick-x");
  std::vector<std::vector<svg::Pixel>> curve = svg::FitRuns(graph);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_NEAR(x.Value(curve[0].front().x), 40, 0.01);
  EXPECT_NEAR(x.Value(curve[0].back().x), 45, 0.01);
  // A later host knows the fit result only: the data's X range.
  graph = Plot();
  x = svg::ReadAxis(graph, "tick-x");
  curve = svg::FitRuns(graph);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_NEAR(x.Value(curve[0].front().x), 0, 0.01);
  EXPECT_NEAR(x.Value(curve[0].back().x), 100, 0.01);
}

TEST_F(PlotFitTest, BatchesPlotAndFitAndTheTextGraphFillsTheScreen) {
  Write("LINE.DAT", "0 1\r\n1 3\r\n2 5\r\n");
  Write("batch.txt",
        "plot --text\n"
        "fit 1 poly1\n"
        "dump\n");
  int status = -1;
  Kx({"set", "dataFileTable.count=1", "dataFileTable.entries[1].path=A:\\LINE.DAT",
      "dataFileTable.entries[1].xColumn=1", "dataFileTable.entries[1].yColumn=2",
      "dataFileTable.entries[1].entryStepLines=1", "dataFileTable.entries[1].entryFinalLine=-1",
      "dataFileTable.entries[1].legend=line"},
     &status);
  ASSERT_EQ(status, 0);
  const std::string out = Kx({"batch", (dir_ / "drive" / "batch.txt").string()}, &status);
  ASSERT_EQ(status, 0) << out;
  const size_t fit = out.find("fit 1 poly1: fitKind 1, coefficients 1 2, r 1, 3 points\n");
  ASSERT_NE(fit, std::string::npos) << out;
  const std::string text = out.substr(0, fit);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_NE(text.find("━━ line"), std::string::npos) << text;
  EXPECT_NE(text.find("└"), std::string::npos) << text;
}

}  // namespace
