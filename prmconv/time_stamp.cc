#include "prmconv/time_stamp.h"

#include <cstdint>

#include "util/number_syntax.h"

namespace prmconv {
namespace {

// A run of 1..4 decimal digits.
std::optional<int> Number(std::string_view s) {
  if (s.size() > 4) return std::nullopt;
  const std::optional<uint64_t> v = util::ReadCount(s);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// Cuts `rest` at the first `sep`: the part before it, the rest after it.
std::optional<std::string_view> TakeUntil(std::string_view& rest, char sep) {
  const size_t p = rest.find(sep);
  if (p == std::string_view::npos) return std::nullopt;
  std::string_view part = rest.substr(0, p);
  rest.remove_prefix(p + 1);
  return part;
}

}  // namespace

std::optional<StampParts> ParseTimeStamp(std::string_view stamp) {
  std::string_view rest = stamp;
  const char seps[5] = {'-', '-', ' ', ':', ':'};
  int values[6];
  for (int i = 0; i < 5; ++i) {
    auto part = TakeUntil(rest, seps[i]);
    if (!part) return std::nullopt;
    auto v = Number(*part);
    if (!v) return std::nullopt;
    values[i] = *v;
  }
  auto seconds = Number(rest);
  if (!seconds) return std::nullopt;
  values[5] = *seconds;

  StampParts p{values[0], values[1], values[2], values[3], values[4], values[5]};
  if (p.year < 1980 || p.year > 2107 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31 || p.hour > 23 ||
      p.minute > 59 || p.second > 59) {
    return std::nullopt;
  }
  return p;
}

}  // namespace prmconv
