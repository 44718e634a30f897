#ifndef ADDINRT_HANDSHAKE_H_
#define ADDINRT_HANDSHAKE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addinrt/host_info.h"
#include "util/number_syntax.h"

namespace addinrt {

// The start-up check every program the host starts makes, header-only so
// that MOUSE, which links no runtime, makes the same one.

// The host's PSP and data segment: the two numbers the command line
// starts with (leading blanks, an optional sign, decimal digits within 32
// bits; the low 16 bits count). Nullopt without both.
struct HostSegments {
  uint16_t psp = 0;
  uint16_t data = 0;
};

inline std::optional<HostSegments> ReadHostSegments(const std::vector<std::string>& args) {
  if (args.size() < 2) return std::nullopt;
  const std::optional<int32_t> psp = util::ReadInteger(args[0], util::NumberDialect::kCommandLine);
  const std::optional<int32_t> data = util::ReadInteger(args[1], util::NumberDialect::kCommandLine);
  if (!psp || !data) return std::nullopt;
  return HostSegments{static_cast<uint16_t>(*psp), static_cast<uint16_t>(*data)};
}

// Whether the signature record is the one every add-in expects.
inline bool IsExpectedHost(const HostInfoView& info) { return HandshakeText(info) == ExpectedHandshakeText(); }

}  // namespace addinrt

#endif  // ADDINRT_HANDSHAKE_H_
