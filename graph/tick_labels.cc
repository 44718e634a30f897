#include "graph/tick_labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include "util/number_syntax.h"

namespace graph {
namespace {

// Whatever the process's locale: a point, never a comma.
std::string Fixed(double v, int decimals) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s(buf, r.ptr);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0.0"
  return s;
}

// "1.5e5", "2e-9": mantissa without trailing zeros, exponent without
// sign or leading zeros unless negative.
std::string Scientific(double v, int digits) {
  if (v == 0) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits);
  std::string s(buf, r.ptr);
  const size_t e = s.find('e');
  std::string mantissa = s.substr(0, e), exponent = s.substr(e + 1);
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const bool negative = exponent[0] == '-';
  exponent.erase(0, exponent.find_first_not_of("+-"));
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

// A label read back as a number, as a reader of the picture would.
double Parsed(const std::string& s) { return util::ReadReal(s, util::NumberDialect::kTextFile).value_or(NAN); }

bool PlainRange(double largest) { return largest == 0 || (largest >= 1e-3 && largest < 1e5); }

// The labels of `values` in one form with `digits`, or none when two
// are alike or one does not read back within `tolerance`.
std::optional<std::vector<std::string>> Labels(std::span<const double> values, bool plain, int digits,
                                               double tolerance) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (double v : values) {
    std::string s = plain ? Fixed(v, digits) : Scientific(v, digits);
    if (!(std::fabs(Parsed(s) - v) <= tolerance) || !seen.insert(s).second) return std::nullopt;
    out.push_back(std::move(s));
  }
  return out;
}

int Exponent10(double v) { return static_cast<int>(std::floor(std::log10(std::fabs(v)))); }

}  // namespace

double RoundOffset(double lo, double hi) {
  if (!(lo < hi) || !std::isfinite(hi - lo) || (lo <= 0 && hi >= 0)) return 0;
  const double span = hi - lo, largest = std::max(std::fabs(lo), std::fabs(hi));
  // Four leading digits shared, as careful plotting tools have it.
  if (Exponent10(largest) - Exponent10(span) < 4) return 0;
  // The smallest power of ten the span fits in: the multiple of it below
  // the values' magnitudes when they all lie within one more (labels from
  // 0 up), else the one between them (labels on both sides of 0).
  const int k = static_cast<int>(std::ceil(std::log10(span)));
  if (std::abs(k) > 300) return 0;  // at the ends of the double range: no round number to take
  const double p = std::pow(10.0, std::abs(k));
  auto times = [&](double q) { return k >= 0 ? q * p : q / p; };
  auto multiple = [&](double v) {  // v / 10^k toward 0, a rounding error from a whole one taken as it
    const double r = k >= 0 ? v / p : v * p;
    const double nearest = std::round(r);
    return std::fabs(r - nearest) <= std::fabs(r) * 1e-12 ? nearest : std::trunc(r);
  };
  const double sign = lo > 0 ? 1 : -1;
  const double a = std::min(std::fabs(lo), std::fabs(hi)), b = std::max(std::fabs(lo), std::fabs(hi));
  const double below = multiple(a);
  const double q = b <= times(below + 1) * (1 + 1e-12) ? below : multiple(b);
  const double offset = sign * times(q);
  return std::isfinite(offset) ? offset : 0;
}

std::string ShortestLabel(double v, double tolerance) {
  if (!std::isfinite(v)) return v > 0 ? "inf" : v < 0 ? "-inf" : "nan";
  const double single[] = {v};
  const bool plain = PlainRange(std::fabs(v));
  for (int digits = 0; digits <= 17; ++digits) {
    if (auto labels = Labels(single, plain, digits, tolerance)) return (*labels)[0];
  }
  return Scientific(v, 17);
}

std::string OffsetLabel(double offset) {
  if (offset == 0) return "";
  return (offset > 0 ? "+" : "-") + ShortestLabel(std::fabs(offset), 0);
}

TickText LinearTickText(std::span<const double> ticks, double step) {
  TickText text;
  if (ticks.empty()) return text;
  const auto [lo, hi] = std::minmax_element(ticks.begin(), ticks.end());
  text.offset = RoundOffset(*lo, *hi);
  text.offsetLabel = OffsetLabel(text.offset);
  std::vector<double> values(ticks.begin(), ticks.end());
  double largest = 0;
  for (double& v : values) {
    v -= text.offset;
    largest = std::max(largest, std::fabs(v));
  }
  if (!(step > 0) || !std::isfinite(step)) step = *hi - *lo > 0 ? *hi - *lo : std::max(largest, 1.0);
  const double tolerance = step * 1e-3;
  const bool plain = PlainRange(largest);
  // From the digits the step itself needs.
  const int start = plain ? std::max(0, -Exponent10(step * (1 + 1e-9)))
                          : std::max(0, largest > 0 ? Exponent10(largest) - Exponent10(step * (1 + 1e-9)) : 0);
  for (int digits = start; digits <= 17; ++digits) {
    if (auto labels = Labels(values, plain, digits, tolerance)) {
      text.labels = std::move(*labels);
      return text;
    }
  }
  for (double v : values) text.labels.push_back(Scientific(v, 17));  // values a double cannot tell apart
  return text;
}

}  // namespace graph
