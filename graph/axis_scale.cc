#include "graph/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph/tick_labels.h"

namespace graph {
namespace {

constexpr int kAimedTicks = 5;

// 1, 2 or 5 times a power of ten, the nearest to x.
double NiceStep(double x) {
  const double power = std::pow(10.0, std::floor(std::log10(x)));
  const double f = x / power;
  return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * power;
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
    const double pad = lo == 0 ? 1 : std::max(std::fabs(lo) * 0.1, std::numeric_limits<double>::min());
    if (!fixedLo) lo -= pad;
    if (!fixedHi) hi += pad;
    // Not past the largest double.
    lo = std::max(lo, -std::numeric_limits<double>::max());
    hi = std::min(hi, std::numeric_limits<double>::max());
  }
  AxisScale s;
  double step = NiceStep((hi - lo) / kAimedTicks);
  const bool fixedStep =
      limits.step && *limits.step > 0 && std::isfinite(*limits.step) && (hi - lo) / *limits.step <= kMaxTicks;
  if (fixedStep) step = *limits.step;
  if (!std::isfinite(hi - lo) || !(step > 0)) {
    // The very ends of the double range: as much of it as an axis can
    // span with its length a double.
    constexpr double kHalf = std::numeric_limits<double>::max() / 2;
    lo = std::max(lo, -kHalf), hi = std::min(hi, kHalf);
    s.lo = lo, s.hi = hi;
    s.ticks = {lo, hi};
    s.labels = {ShortestLabel(lo, std::fabs(lo) * 1e-3), ShortestLabel(hi, std::fabs(hi) * 1e-3)};
    return s;
  }
  // A value a rounding error past a tick is on it.
  s.lo = fixedLo ? lo : std::floor(lo / step + 1e-9) * step;
  s.hi = fixedHi ? hi : std::ceil(hi / step - 1e-9) * step;
  if (!std::isfinite(s.lo)) s.lo = lo;  // a tick past the largest double: the end as it is
  if (!std::isfinite(s.hi)) s.hi = hi;
  if (!(s.lo < s.hi)) {  // a step far larger than the range: one step of it
    if (fixedHi) {
      s.lo = s.hi - step;
    } else {
      s.hi = s.lo + step;
    }
  }
  // Ticks on the multiples of the step, or from a fixed low end by a fixed step.
  const double origin = fixedStep && fixedLo ? s.lo : 0;
  // Counted from the first tick, so that far from 0 the count still moves
  // on; where doubles cannot tell two ticks apart, one stands for both.
  const double first = origin + std::ceil((s.lo - origin) / step - 1e-9) * step;
  for (int k = 0; k <= kMaxTicks; ++k) {
    double t = first + k * step;
    if (!std::isfinite(t) || !(t <= s.hi + step * 1e-9)) break;
    if (std::fabs(t) < step * 1e-9) t = 0;  // no "-0.0" from rounding
    if (s.ticks.empty() || t != s.ticks.back()) s.ticks.push_back(t);
  }
  TickText text = LinearTickText(s.ticks, step);
  s.labels = std::move(text.labels);
  s.offset = text.offset;
  s.offsetLabel = std::move(text.offsetLabel);
  return s;
}

// Labels a log axis carries: decades (every `every`), the fixed ends, and
// 2 and 5 x 10^k, then every multiple, while fewer than three are shown.
// The rest of the multiples are minor ticks.
void LogTicks(AxisScale& s, bool fixedLo, bool fixedHi) {
  const double near = 1e-9;
  auto inside = [&](double v) { return v >= s.lo * (1 - near) && v <= s.hi * (1 + near); };
  const int first = static_cast<int>(std::ceil(std::log10(s.lo) - 1e-12));
  const int last = static_cast<int>(std::floor(std::log10(s.hi) + 1e-12));
  const int decades = std::max(last - first, 0);
  const int every = std::max((decades + kAimedTicks * 2 - 1) / (kAimedTicks * 2), 1);
  std::vector<double> labelled, minor;
  for (int d = first; d <= last; ++d) ((d - first) % every == 0 ? labelled : minor).push_back(std::pow(10.0, d));
  auto has = [&](double v) {
    return std::any_of(labelled.begin(), labelled.end(), [&](double t) { return std::fabs(t - v) <= v * near; });
  };
  if (fixedLo && !has(s.lo)) labelled.push_back(s.lo);
  if (fixedHi && !has(s.hi)) labelled.push_back(s.hi);
  // The multiples 2..9 of each decade, while the decades are few enough
  // for them to be told apart.
  std::vector<double> multiples[2];  // 2 and 5; the others
  if (every == 1 && decades <= 12) {
    for (int d = first - 1; d <= last; ++d) {
      for (int m = 2; m <= 9; ++m) {
        const double v = m * std::pow(10.0, d);
        if (inside(v) && !has(v)) multiples[m == 2 || m == 5 ? 0 : 1].push_back(v);
      }
    }
  }
  for (std::vector<double>& group : multiples) {
    if (labelled.size() < 3) {
      labelled.insert(labelled.end(), group.begin(), group.end());
    } else {
      minor.insert(minor.end(), group.begin(), group.end());
    }
  }
  std::sort(labelled.begin(), labelled.end());
  std::sort(minor.begin(), minor.end());
  s.ticks = labelled;
  s.labels.clear();
  for (double v : labelled) s.labels.push_back(ShortestLabel(v, v * 1e-9));
  s.minorTicks = minor;
}

AxisScale Logarithmic(double lo, double hi, const AxisLimits& limits) {
  if (!(lo <= hi) || lo <= 0) lo = 1, hi = 10;
  const Ends ends = FixedEnds(limits, true);
  const bool fixedLo = ends.lo, fixedHi = ends.hi;
  // Decades a double holds, subnormal ones too.
  int first = std::clamp(static_cast<int>(std::floor(std::log10(lo) + 1e-12)), -323, 307);
  int last = std::clamp(static_cast<int>(std::ceil(std::log10(hi) - 1e-12)), -323, 308);
  if (last <= first) last = first + 1;
  AxisScale s;
  s.log = true;
  s.lo = std::pow(10.0, first);
  s.hi = std::pow(10.0, last);
  if (fixedLo) s.lo = ends.loValue, s.hi = std::max(s.hi, std::min(s.lo * 10, std::numeric_limits<double>::max()));
  if (fixedHi) s.hi = ends.hiValue, s.lo = fixedLo ? s.lo : std::min(s.lo, s.hi / 10);
  // Ends a log axis can hold: positive doubles at least a decade apart
  // at the edges of their range.
  constexpr double kLeast = 1e-323, kMost = std::numeric_limits<double>::max();
  s.lo = std::clamp(s.lo, kLeast, kMost / 10);
  s.hi = std::clamp(s.hi, kLeast * 10, kMost);
  if (!(s.lo < s.hi)) s.hi = s.lo * 10;
  LogTicks(s, fixedLo, fixedHi);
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

AxisWindow WindowOf(const AxisLimits& limits, bool log) {
  const Ends e = FixedEnds(limits, log);
  AxisWindow w;
  if (e.lo) w.lo = e.loValue;
  if (e.hi) w.hi = e.hiValue;
  w.positive = log;
  return w;
}

AxisScale MakeAxisScale(double lo, double hi, bool log, const AxisLimits& limits) {
  return log ? Logarithmic(lo, hi, limits) : Linear(lo, hi, limits);
}

}  // namespace graph
