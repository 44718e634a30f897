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

constexpr int kMaxTicks = 1000;

// The fixed ends that can be taken: finite (and positive on a log axis),
// and the low one below the high one when both are fixed.
struct Ends {
  bool lo = false, hi = false;
  double loValue = 0, hiValue = 0;
};

Ends FixedEnds(const AxisLimits& limits, bool log) {
  auto usable = [log](const std::optional<double>& v) {
    return v.has_value() && std::isfinite(*v) && (!log || *v > 0);
  };
  Ends e;
  e.lo = usable(limits.lo);
  e.hi = usable(limits.hi);
  e.loValue = e.lo ? *limits.lo : 0;
  e.hiValue = e.hi ? *limits.hi : 0;
  if (e.lo && e.hi && !(e.loValue < e.hiValue)) e.lo = e.hi = false;
  return e;
}

AxisScale Linear(double lo, double hi, const AxisLimits& limits) {
  if (!(lo <= hi)) lo = 0, hi = 1;
  const Ends ends = FixedEnds(limits, false);
  const bool fixedLo = ends.lo, fixedHi = ends.hi;
  if (fixedLo) lo = ends.loValue, hi = std::max(hi, lo);
  if (fixedHi) hi = ends.hiValue, lo = std::min(lo, hi);
  if (lo == hi) {
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    if (!fixedLo) lo -= pad;
    if (!fixedHi) hi += pad;
  }
  AxisScale s;
  double step = NiceStep((hi - lo) / kAimedTicks);
  const bool fixedStep = limits.step && *limits.step > 0 && std::isfinite(*limits.step) &&
                         (hi - lo) / *limits.step <= kMaxTicks;
  if (fixedStep) step = *limits.step;
  if (!std::isfinite(hi - lo) || !(step > 0)) {  // the very ends of the double range
    s.lo = lo, s.hi = hi;
    s.ticks = {lo, hi};
    s.labels = {Format("%.*g", 4, lo), Format("%.*g", 4, hi)};
    return s;
  }
  // A value a rounding error past a tick is on it.
  s.lo = fixedLo ? lo : std::floor(lo / step + 1e-9) * step;
  s.hi = fixedHi ? hi : std::ceil(hi / step - 1e-9) * step;
  // Ticks on the multiples of the step, or from a fixed low end by a fixed step.
  const double origin = fixedStep && fixedLo ? s.lo : 0;
  const double first = std::ceil((s.lo - origin) / step - 1e-9);
  const double largest = std::fmax(std::fabs(s.lo), std::fabs(s.hi));
  for (double k = first; origin + k * step <= s.hi + step * 1e-9; k += 1) {
    double t = origin + k * step;
    if (std::fabs(t) < step * 1e-9) t = 0;  // no "-0.0" from rounding
    s.ticks.push_back(t);
    s.labels.push_back(LinearLabel(t, step, largest));
    if (s.ticks.size() > kMaxTicks) break;
  }
  return s;
}

AxisScale Logarithmic(double lo, double hi, const AxisLimits& limits) {
  if (!(lo <= hi) || lo <= 0) lo = 1, hi = 10;
  const Ends ends = FixedEnds(limits, true);
  const bool fixedLo = ends.lo, fixedHi = ends.hi;
  int first = static_cast<int>(std::floor(std::log10(lo) + 1e-12));
  int last = static_cast<int>(std::ceil(std::log10(hi) - 1e-12));
  if (last <= first) last = first + 1;
  AxisScale s;
  s.log = true;
  s.lo = std::pow(10.0, first);
  s.hi = std::pow(10.0, last);
  if (fixedLo) s.lo = ends.loValue, s.hi = std::max(s.hi, s.lo * 10);
  if (fixedHi) s.hi = ends.hiValue, s.lo = fixedLo ? s.lo : std::min(s.lo, s.hi / 10);
  first = static_cast<int>(std::ceil(std::log10(s.lo) - 1e-12));
  last = static_cast<int>(std::floor(std::log10(s.hi) + 1e-12));
  if (last < first) {  // no decade inside: the ends
    s.ticks = {s.lo, s.hi};
    s.labels = {Format("%.*g", 6, s.lo), Format("%.*g", 6, s.hi)};
    return s;
  }
  const int every = (last - first + kAimedTicks * 2 - 1) / (kAimedTicks * 2);
  for (int d = first; d <= last; d += std::max(every, 1)) {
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

double AxisScale::ValueAt(double fraction) const {
  if (!log) return lo + fraction * (hi - lo);
  return std::pow(10.0, std::log10(lo) + fraction * (std::log10(hi) - std::log10(lo)));
}

bool FixesRange(const AxisLimits& limits, bool log) {
  const Ends e = FixedEnds(limits, log);
  return e.lo && e.hi;
}

AxisScale MakeAxisScale(double lo, double hi, bool log, const AxisLimits& limits) {
  return log ? Logarithmic(lo, hi, limits) : Linear(lo, hi, limits);
}

}  // namespace graph
