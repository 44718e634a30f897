#include "mouse/host_link.h"

#include "addinrt/handshake.h"

namespace mouse {

std::optional<HostLink> HostHandshake(pc98::Memory& memory, const std::vector<std::string>& args) {
  const std::optional<addinrt::HostSegments> segments = addinrt::ReadHostSegments(args);
  if (!segments) return std::nullopt;
  const HostLink link{segments->psp, segments->data};
  if (!addinrt::IsExpectedHost(addinrt::HostInfoView(memory, link.hostInfo()))) return std::nullopt;
  return link;
}

}  // namespace mouse
