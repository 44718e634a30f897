#include "key/key_program.h"

#include "addinrt/runtime.h"
#include "key/key_editor.h"

namespace key {
namespace {

class KeyProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    addinrt::Runtime rt(machine);
    // The runtime's own map stays built-in: KEY's menus must stay usable
    // whatever binding is being edited.
    if (!rt.StartAddIn(args, addinrt::AddInStart().BuiltInKeyMap())) return 0;
    addinrt::KeyCodes working = rt.link().keyTable().codes();
    if (EditKeys(rt, working)) rt.link().keyTable().set_codes(working);
    return 0;
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<KeyProgram>(); }

}  // namespace key
