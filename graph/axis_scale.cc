#include "graph/axis_scale.h"

#include <cmath>
#include <cstdio>

namespace graph {
namespace {

constexpr int kAimedTicks = 5;

// 1, 2 or 5 times a power of ten, the nearest to x.
double NiceStep(double x) {
  const double power = std::pow(10.0, std::floor(std::log10(x)));
  const double f = x / power;
  return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * power;
}

std::string Format(const char* format, int precision, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, precision, v);
  return buf;
}

std::string LinearLabel(double v, double step, double largest) {
  if (step >= 1e-4 && largest < 1e7) {
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return Format("%.*f", decimals, v);
  }
  return Format("%.*g", 4, v);
}

AxisScale Linear(double lo, double hi) {
  if (!(lo <= hi)) lo = 0, hi = 1;
  if (lo == hi) {
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  AxisScale s;
  const double step = NiceStep((hi - lo) / kAimedTicks);
  if (!std::isfinite(hi - lo) || !(step > 0)) {  // the very ends of the double range
    s.lo = lo, s.hi = hi;
    s.ticks = {lo, hi};
    s.labels = {Format("%.*g", 4, lo), Format("%.*g", 4, hi)};
    return s;
  }
  // A value a rounding error past a tick is on it.
  s.lo = std::floor(lo / step + 1e-9) * step;
  s.hi = std::ceil(hi / step - 1e-9) * step;
  const int count = static_cast<int>(std::lround((s.hi - s.lo) / step));
  const double largest = std::fmax(std::fabs(s.lo), std::fabs(s.hi));
  for (int i = 0; i <= count; ++i) {
    double t = s.lo + i * step;
    if (std::fabs(t) < step * 1e-9) t = 0;  // no "-0.0" from rounding
    s.ticks.push_back(t);
    s.labels.push_back(LinearLabel(t, step, largest));
  }
  return s;
}

AxisScale Logarithmic(double lo, double hi) {
  if (!(lo <= hi) || lo <= 0) lo = 1, hi = 10;
  int first = static_cast<int>(std::floor(std::log10(lo) + 1e-12));
  int last = static_cast<int>(std::ceil(std::log10(hi) - 1e-12));
  if (last <= first) last = first + 1;
  AxisScale s;
  s.log = true;
  s.lo = std::pow(10.0, first);
  s.hi = std::pow(10.0, last);
  const int every = (last - first + kAimedTicks * 2 - 1) / (kAimedTicks * 2);
  for (int d = first; d <= last; d += every) {
    s.ticks.push_back(std::pow(10.0, d));
    s.labels.push_back(Format("%.*g", 6, s.ticks.back()));
  }
  return s;
}

}  // namespace

double AxisScale::Fraction(double v) const {
  if (!log) return (v - lo) / (hi - lo);
  if (!(v > 0)) return NAN;
  return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
}

AxisScale MakeAxisScale(double lo, double hi, bool log) {
  return log ? Logarithmic(lo, hi) : Linear(lo, hi);
}

}  // namespace graph
