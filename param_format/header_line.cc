#include "param_format/header_line.h"

#include <string>

namespace param_format {

int MatchVersion5x(std::string_view line, std::string_view signature, std::string_view prmTag,
                   std::string_view dpmTag) {
  struct Form {
    std::string_view version;
    bool dpm;
    int code;
  };
  static constexpr Form kForms[] = {
      {" ver 5.1", false, kPrm51}, {" ver 5.2", false, kPrm52}, {"ver. 5.3", false, kPrm53},
      {" ver 5.1", true, kDpm51},  {" ver 5.2", true, kDpm52},  {"ver. 5.3", true, kDpm53},
  };
  for (const Form& f : kForms) {
    std::string header(signature);
    header += f.version;
    header += "  ";
    header += f.dpm ? dpmTag : prmTag;
    if (line == header) return f.code;
  }
  return kUnknownVersion;
}

}  // namespace param_format
