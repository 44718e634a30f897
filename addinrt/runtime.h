#ifndef ADDINRT_RUNTIME_H_
#define ADDINRT_RUNTIME_H_

#include <optional>
#include <string>
#include <vector>

#include "addinrt/file_names.h"
#include "addinrt/file_selector.h"
#include "addinrt/host_link.h"
#include "addinrt/key_input.h"
#include "addinrt/line_editor.h"
#include "addinrt/lists.h"
#include "addinrt/reports.h"
#include "addinrt/sci_text.h"
#include "addinrt/sjis_text.h"
#include "addinrt/windows.h"
#include "pc98/machine.h"

namespace addinrt {

// What an add-in's start sets up beyond the handshake and the hidden text
// cursor: the host's key map, unless it keeps the built-in one, and
// optionally the colours and list options it opens in.
struct AddInStart {
  bool hostKeyMap = true;
  std::optional<int> colors;  // a color_offset of the host's ColorTable
  std::optional<ListOptions> listOptions;

  AddInStart& BuiltInKeyMap() {
    hostKeyMap = false;
    return *this;
  }
  AddInStart& Colors(int colorSet) {
    colors = colorSet;
    return *this;
  }
  AddInStart& Lists(ListOptions options) {
    listOptions = options;
    return *this;
  }
};

// The add-in runtime of one running program: one of each part, built at
// the program's start in its initial state (the empty HostService, empty
// stacks, the built-in key map, colours and list options). Everything the
// parts keep belongs to this run.
class Runtime {
 public:
  explicit Runtime(pc98::Machine& machine);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  pc98::Machine& machine() const { return machine_; }
  pc98::Memory& memory() const { return machine_.memory(); }
  pc98::Console& console() const { return machine_.console(); }

  // The link's handshake, and on success the host's screen geometry for
  // the windows. False: the program ends with exit code 0.
  bool HostHandshake(const std::vector<std::string>& args);
  // The start every add-in makes: the handshake, then the text cursor
  // hidden, the host's key map and what `start` asks. False when the host
  // did not start the program: it ends at once.
  bool StartAddIn(const std::vector<std::string>& args, const AddInStart& start = {});

  HostLink& link() { return link_; }
  const HostLink& link() const { return link_; }
  KeyInput& keys() { return keys_; }
  WindowStack& windows() { return windows_; }
  const WindowStack& windows() const { return windows_; }
  LineEditor& editor() { return editor_; }
  Lists& lists() { return lists_; }
  Reports& reports() { return reports_; }
  FileSelector& fileSelector() { return fileSelector_; }

 private:
  pc98::Machine& machine_;
  // In the order they are built: each part knows only those built before it.
  HostLink link_;
  KeyInput keys_;
  WindowStack windows_;
  LineEditor editor_;
  Lists lists_;
  Reports reports_;
  FileSelector fileSelector_;
};

}  // namespace addinrt

#endif  // ADDINRT_RUNTIME_H_
