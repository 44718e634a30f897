#ifndef PRMCONV_TIME_STAMP_H_
#define PRMCONV_TIME_STAMP_H_

#include <optional>
#include <string_view>

namespace prmconv {

struct StampParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const StampParts&, const StampParts&) = default;
};

// "year-month-day hour:minute:second" as an embedded file's header holds
// it. nullopt when a part is not a decimal number or the stamp is not a
// time DOS can keep (1980..2107), so no made-up time reaches the file.
std::optional<StampParts> ParseTimeStamp(std::string_view stamp);

}  // namespace prmconv

#endif  // PRMCONV_TIME_STAMP_H_
