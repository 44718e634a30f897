#ifndef MOUSE_HOST_LINK_H_
#define MOUSE_HOST_LINK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "pc98/far_ptr.h"
#include "pc98/memory.h"

namespace mouse {

// What the handshake found: the host's process and data segment, and the
// places of its data segment that MOUSE uses (by the runtime's
// header-only views: MOUSE links no runtime).
struct HostLink {
  uint16_t hostPsp = 0;
  uint16_t hostSeg = 0;

  pc98::FarPtr hostInfo() const { return At(addinrt::HostPointer::kHostInfo); }
  pc98::FarPtr serviceSlot() const { return At(addinrt::HostPointer::kHostServiceSlot); }
  pc98::FarPtr exitHook() const { return hostInfo() + addinrt::HostInfoView::kExitHook; }
  pc98::FarPtr hiResFlag() const { return hostInfo() + addinrt::HostInfoView::kHiRes; }

 private:
  pc98::FarPtr At(addinrt::HostPointer p) const { return {hostSeg, addinrt::HostOffset(p)}; }
};

// The add-ins' start-up check (addinrt/handshake.h): the two numbers on the
// command line and a host whose signature record matches. Nothing is
// written.
std::optional<HostLink> HostHandshake(pc98::Memory& memory, const std::vector<std::string>& args);

}  // namespace mouse

#endif  // MOUSE_HOST_LINK_H_
