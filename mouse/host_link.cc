#include "mouse/host_link.h"

#include <cstdint>

#include "util/number_syntax.h"

namespace mouse {

namespace {

// A command-line number; the low 16 bits are the segment.
std::optional<uint16_t> SegmentNumber(std::string_view text) {
  const std::optional<int32_t> v = util::ReadInteger(text, util::NumberDialect::kCommandLine);
  if (!v) return std::nullopt;
  return static_cast<uint16_t>(*v);
}

}  // namespace

std::optional<HostLink> HostHandshake(const pc98::Memory& memory,
                                      const std::vector<std::string>& args) {
  if (args.size() < 2) return std::nullopt;
  const std::optional<uint16_t> hostSeg = SegmentNumber(args[1]);
  const std::optional<uint16_t> hostPsp = SegmentNumber(args[0]);
  if (!hostSeg || !hostPsp) return std::nullopt;
  HostLink link;
  link.hostSeg = *hostSeg;
  link.hostPsp = *hostPsp;

  const pc98::FarPtr info = link.hostInfo();
  std::string found = memory.String(info + kSignatureField, 8) +
                      memory.String(info + kVersionField, 8) +
                      static_cast<char>(memory.Byte(info + kVersionCharField));
  std::string expected = std::string(kSignature) + std::string(kVersion) + kVersionChar;
  if (found != expected) return std::nullopt;
  return link;
}

}  // namespace mouse
