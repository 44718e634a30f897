#ifndef MOUSE_HOST_LINK_H_
#define MOUSE_HOST_LINK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/far_ptr.h"
#include "pc98/memory.h"

namespace mouse {

// The two places of the host's data segment that MOUSE uses.
constexpr uint16_t kHostInfoOffset = 0x2ECE;
constexpr uint16_t kHostServiceSlotOffset = 0xB634;

// Fields of the host's signature record, from its start.
constexpr int kSignatureField = 0, kVersionField = 9, kVersionCharField = 18, kHiResField = 20,
              kExitHookField = 926;

inline constexpr std::string_view kSignature = " Kurvex ";
inline constexpr std::string_view kVersion = "ver. 5.3";
inline constexpr char kVersionChar = '1';

// What the handshake found: the host's process and data segment.
struct HostLink {
  uint16_t hostPsp = 0;
  uint16_t hostSeg = 0;

  pc98::FarPtr hostInfo() const { return {hostSeg, kHostInfoOffset}; }
  pc98::FarPtr serviceSlot() const { return {hostSeg, kHostServiceSlotOffset}; }
  pc98::FarPtr exitHook() const { return hostInfo() + kExitHookField; }
  pc98::FarPtr hiResFlag() const { return hostInfo() + kHiResField; }
};

// The start-up check: two numbers on the command line (leading blanks, an
// optional sign, decimal digits within 32 bits; the low 16 bits are the
// segment) and a host whose signature record matches. Nothing is written.
std::optional<HostLink> HostHandshake(const pc98::Memory& memory,
                                      const std::vector<std::string>& args);

}  // namespace mouse

#endif  // MOUSE_HOST_LINK_H_
