#include "mouse/host_link.h"

#include <cstdint>

namespace mouse {

bool ParseSegmentNumber(std::string_view text, uint16_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > (int64_t{1} << 31)) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

std::optional<HostLink> HostHandshake(const pc98::Memory& memory,
                                      const std::vector<std::string>& args) {
  if (args.size() < 2) return std::nullopt;
  HostLink link;
  if (!ParseSegmentNumber(args[1], link.hostSeg)) return std::nullopt;
  if (!ParseSegmentNumber(args[0], link.hostPsp)) return std::nullopt;

  const pc98::FarPtr info = link.hostInfo();
  std::string found = memory.String(info + kSignatureField, 8) +
                      memory.String(info + kVersionField, 8) +
                      static_cast<char>(memory.Byte(info + kVersionCharField));
  std::string expected = std::string(kSignature) + std::string(kVersion) + kVersionChar;
  if (found != expected) return std::nullopt;
  return link;
}

}  // namespace mouse
