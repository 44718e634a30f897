#include "apps/kxhost/fault_option.h"

#include <cstdint>
#include <optional>

#include "util/number_syntax.h"
#include "util/shift_jis.h"

namespace kxhost {

util::Status AddFault(std::string_view option, host::HostSetup& setup) {
  const std::string shown = "--fault " + std::string(option) + ": ";
  const size_t eq = option.find('=');
  if (eq == std::string_view::npos) return util::Status::Error(shown + "KIND=VALUE expected");
  const std::string_view kind = option.substr(0, eq), value = option.substr(eq + 1);
  if (kind == "disk-full" || kind == "state-disk-full") {
    const auto bytes = util::ReadCount(value);
    if (!bytes) return util::Status::Error(shown + "a number of bytes expected");
    if (kind == "disk-full") {
      setup.faults.DiskFullAfter(*bytes);
    } else {
      setup.stateRoom = *bytes;
    }
    return {};
  }
  if (kind == "fail-open") {
    // The pattern itself holds the drive's ":", so the code follows the last.
    const size_t colon = value.rfind(':');
    const auto code = colon == std::string_view::npos ? std::nullopt : util::ReadCount(value.substr(colon + 1));
    if (!code || *code < 1 || *code > 255 || colon == 0)
      return util::Status::Error(shown + "PATTERN:CODE expected (CODE 1-255)");
    setup.faults.FailOpen(util::Utf8ToCp932(value.substr(0, colon)), static_cast<int>(*code));
    return {};
  }
  if (kind == "vanish") {
    if (value.empty()) return util::Status::Error(shown + "a pattern expected");
    setup.faults.VanishOnOpen(util::Utf8ToCp932(value));
    return {};
  }
  if (kind == "state-save") {
    if (value != "stop") return util::Status::Error(shown + "state-save=stop expected");
    setup.stopInStateSave = true;
    return {};
  }
  return util::Status::Error(shown + "unknown fault (disk-full, fail-open, vanish, state-disk-full, state-save)");
}

}  // namespace kxhost
