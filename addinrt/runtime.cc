#include "addinrt/runtime.h"

namespace addinrt {

Runtime::Runtime(pc98::Machine& machine)
    : machine_(machine),
      link_(machine),
      keys_(machine, link_),
      windows_(machine, link_),
      editor_(machine, link_, keys_, windows_),
      lists_(machine, link_, keys_, windows_),
      reports_(machine, keys_, windows_, lists_),
      fileSelector_(machine, windows_, editor_, lists_) {}

bool Runtime::HostHandshake(const std::vector<std::string>& args) {
  if (!link_.Handshake(args)) return false;
  if (link_.hostInfo().hiRes() != 0) windows_.UseHiResGeometry();
  return true;
}

bool Runtime::StartAddIn(const std::vector<std::string>& args, const AddInStart& start) {
  if (!HostHandshake(args)) return false;
  keys_.SetCursorOptions(kCursorHidden);
  if (start.hostKeyMap) keys_.LoadHostKeyTable();
  if (start.colors) windows_.UseHostColors(*start.colors);
  if (const std::optional<ListOptions>& o = start.listOptions) {
    lists_.SetListOptions(o->wrapAround, o->firstLetterSelect, o->pullDown, o->framed);
  }
  return true;
}

}  // namespace addinrt
