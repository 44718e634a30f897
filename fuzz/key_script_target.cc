// The kxhost key-script parser on any text.

#include <cstdlib>

#include "fuzz/fuzz_targets.h"
#include "fuzz/text_checks.h"
#include "pc98/key_script.h"

namespace fuzz {

namespace {

util::Status Check(std::string_view script, const pc98::ScreenGeometry& g) {
  using util::Status;
  const pc98::KeyScript parsed = pc98::ParseKeyScript(script, g);
  if (!parsed.ok()) {
    // kxhost prints the error as its one line on the terminal.
    if (Status bad = CheckTerminalText(parsed.error(), false); !bad.ok()) return bad.Context("the error message");
    const std::string head = "key script, position ";
    if (parsed.error().rfind(head, 0) != 0) return Status::Error("the error names no position");
    const long pos = std::strtol(parsed.error().c_str() + head.size(), nullptr, 10);
    if (pos < 1 || static_cast<size_t>(pos) > script.size()) {
      return Status::Error("the error names position " + std::to_string(pos));
    }
    return {};
  }
  for (const pc98::ScriptEvent& e : parsed.value()) {
    if (e.kind == pc98::ScriptEvent::Kind::kMouseMove && (e.x < 0 || e.y < 0 || e.x > 32767 || e.y > 32767)) {
      return Status::Error("a pointer move to " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    if (e.kind == pc98::ScriptEvent::Kind::kMouseButton && e.button != 0 && e.button != 1) {
      return Status::Error("button " + std::to_string(e.button));
    }
  }
  return {};
}

}  // namespace

util::Status KeyScriptTarget(Input input) {
  const std::string_view script(reinterpret_cast<const char*>(input.data()), input.size());
  for (const pc98::ScreenGeometry* g : {&pc98::kNormalScreen, &pc98::kHiResScreen}) {
    if (util::Status problem = Check(script, *g); !problem.ok()) return problem;
  }
  return {};
}

}  // namespace fuzz
