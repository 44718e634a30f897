#include "pc98/machine.h"

namespace pc98 {
namespace {

// The screen's size in dots; the high-resolution screen has a few dot rows
// below its 31 text rows.
constexpr int kHiResPixelHeight = 750;

}  // namespace

Machine::Machine(const MachineOptions& options)
    : options_(options),
      dosMemory_(memory_),
      clock_(options.virtualTime),
      console_(memory_, clock_, options.hiRes),
      mouse_(options.mouseDriver),
      processes_(std::make_unique<Processes>(*this)) {
  dosMemory_.SetFreedHook([this](uint16_t seg, uint16_t paragraphs) {
    farCalls_.UnregisterBlock(seg, paragraphs);
    processes_->BlockFreed(seg, paragraphs);
  });
  clock_.SetTimePassedHook([this] {
    if (input_) input_->TimePassed(*this);
  });
  keyboard_.SetIdleHook([this] {
    if (!input_) throw MachineFault(FaultKind::kInputExhausted, "input script exhausted");
    input_->Idle(*this);
  });
  const ScreenGeometry& g = console_.geometry();
  mouse_.SetScreenSize(g.pixelWidth(),
                       options.hiRes ? kHiResPixelHeight : g.pixelHeight());
}

Machine::~Machine() = default;

void Machine::SetInputSource(InputSource* source) { input_ = source; }

bool Machine::RunWhileInputLasts(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const MachineFault& f) {
    if (f.kind() != FaultKind::kInputExhausted || input_ == nullptr || !input_->Ended()) throw;
    return false;
  }
}

void Machine::Fault(const std::string& message) {
  throw MachineFault(FaultKind::kMachine, message);
}

}  // namespace pc98
