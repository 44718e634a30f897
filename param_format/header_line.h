#ifndef PARAM_FORMAT_HEADER_LINE_H_
#define PARAM_FORMAT_HEADER_LINE_H_

#include <string_view>

namespace param_format {

// Version codes of 5.1 .. 5.3 parameter files: 1..3 settings only (PRM),
// 11..13 with the data files carried (DPM); 0 for no known header.
enum VersionCode : int {
  kUnknownVersion = 0,
  kPrm51 = 1,
  kPrm52 = 2,
  kPrm53 = 3,
  kDpm51 = 11,
  kDpm52 = 12,
  kDpm53 = 13,
};

inline bool IsDpm(int code) { return code > 10; }
// 1, 2 or 3 for 5.1, 5.2, 5.3.
inline int Minor(int code) { return code % 10; }

// The version code of a first line, tried in the order 1, 2, 3, 11, 12, 13;
// the line as a whole must match (a trailing blank does not).
int MatchVersion5x(std::string_view line, std::string_view signature, std::string_view prmTag, std::string_view dpmTag);

// The one header of 5.0 files.
inline constexpr std::string_view kVersion50Header = " Kurvex  ver 5.0  PRM file";
inline bool IsVersion50Header(std::string_view line) { return line == kVersion50Header; }

}  // namespace param_format

#endif  // PARAM_FORMAT_HEADER_LINE_H_
