// The host draws what FFT and CALC registered, and fits: driven through
// kxhost as a user drives it.
// GCC 12 warns about its own <regex> internals (a known false positive);
// the SVG reader uses <regex>.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graph/svg_test_reader.h"

namespace {

namespace fs = std::filesystem;
namespace svg = graph::svg_test;

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class PlotFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx_plot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "drive");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // kxhost on the test's state file with A: its drive folder; stdout and
  // stderr together.
  std::string Kx(const std::vector<std::string>& args, int* status = nullptr) {
    std::string command = Quoted(KX_KXHOST) + " --state " + Quoted((dir_ / "state.bin").string()) +
                          " --drive " + Quoted("A=" + (dir_ / "drive").string());
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) out.append(buf.data(), n);
    const int rc = pclose(pipe);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / "drive" / name, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The SVG of `kxhost plot --out`.
  std::string Plot() {
    int status = -1;
    const std::string out = Kx({"plot", "--out", (dir_ / "graph.svg").string()}, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
    return Read(dir_ / "graph.svg");
  }

  fs::path dir_;
};

TEST_F(PlotFitTest, TheDemosSpectrumPeaksAtTheSinesFrequency) {
  // The demo's FFT run: the noisy 16 Hz sine, 256 samples over 1 s, as
  // real data with range 1, so line k of the spectrum is k Hz.
  fs::copy_file(fs::path(KX_SOURCE_DIR) / "samples" / "NOISE.DAT", dir_ / "drive" / "NOISE.DAT");
  int status = -1;
  const std::string ran =
      Kx({"run", "fft", "--keys",
          "<HOME><CR><S-HOME>N*.DAT<CR><CR><DOWN><DOWN><CR><S-HOME>2<CR>"
          "<DOWN><DOWN><CR>1<CR><DOWN><DOWN><DOWN><DOWN><CR><DOWN><CR>"},
         &status);
  ASSERT_EQ(status, 0) << ran;

  const std::string graph = Plot();
  ASSERT_NE(svg::PlotGroup(graph, 3).find("data-legend=\"絶対値\""), std::string::npos);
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
  const std::string ran = Kx({"run", "calc", "--keys",
                              "<^A><^X><CR>SIN(X)<CR><^X><^X><CR>6.283185307179586<CR><^F><^E><CR>"},
                             &status);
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
                        "dataFileTable.entries[1].entryStepLines=1",
                        "dataFileTable.entries[1].entryFinalLine=-1"},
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
      {{"fit", "2", "exp"}, "kxhost: fit 2 exp: A:\\NONE.DAT cannot be read"},
      {{"fit", "3", "log"}, "kxhost: fit 3 log: no entry 3 (the table holds 2)"},
      {{"fit", "1", "cubic"}, "kxhost: fit: unknown model \"cubic\""},
      {{"fit", "21", "poly1"}, "kxhost: fit: the entry is a number from 1 to 20"},
      {{"fit", "1"}, "kxhost: fit needs ENTRY and MODEL"},
      {{"plot", "--out"}, "kxhost: plot: --out needs a value"},
      {{"plot", "--svg"}, "kxhost: plot: unknown option \"--svg\""},
      {{"plot", "--out", "/nonexistent-dir/x.svg"}, "kxhost: plot: cannot write"},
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
  EXPECT_EQ(out, "plot: entry 2: A:\\NONE.DAT: cannot be read\n");
  EXPECT_EQ(svg::PlotRuns(Read(dir_ / "g.svg"), 1).size(), 1u);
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
