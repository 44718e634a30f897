#include "pc98/machine.h"

#include <cstring>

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
  mouse_.SetScreenSize(g.pixelWidth(), options.hiRes ? kHiResPixelHeight : g.pixelHeight());
}

Machine::~Machine() = default;

struct Machine::RestorePoint {
  FarCalls farCalls;
  DosFiles::State files;
  IoStatus ioStatus;
  Clock::State clock;
  Console::State console;
  Keyboard::State keyboard;
  MouseDriver mouse;
  Processes::State processes;
  InputSource* input;
};

void Machine::SetRestorePoint() {
  memory_.SetRestorePoint();
  point_.reset(new RestorePoint{farCalls_, files_.Save(), ioStatus_, clock_.Save(), console_.Save(), keyboard_.Save(),
                                mouse_, processes_->Save(), input_});
}

void Machine::Restore() {
  if (!point_) return;
  processes_->Restore(point_->processes);
  memory_.Restore();
  farCalls_ = point_->farCalls;
  files_.Restore(point_->files);
  ioStatus_ = point_->ioStatus;
  clock_.Restore(point_->clock);
  console_.Restore(point_->console);
  keyboard_.Restore(point_->keyboard);
  mouse_ = point_->mouse;
  input_ = point_->input;
}

util::Status CompareMachines(const Machine& a, const Machine& b) {
  struct Part {
    const char* name;
    bool same;
  };
  const Part parts[] = {
      {"memory", std::memcmp(a.memory_.data(), b.memory_.data(), Memory::kSize) == 0},
      {"far entries", a.farCalls_ == b.farCalls_},
      {"files", a.files_.Save() == b.files_.Save()},
      {"pending I/O result", a.ioStatus_ == b.ioStatus_},
      {"clock", a.clock_.Save() == b.clock_.Save()},
      {"console", a.console_.Save() == b.console_.Save()},
      {"keyboard", a.keyboard_.Save() == b.keyboard_.Save()},
      {"mouse", a.mouse_ == b.mouse_},
      {"programs", a.processes_->Save() == b.processes_->Save()},
      {"input source", a.input_ == b.input_},
  };
  for (const Part& p : parts) {
    if (!p.same) return util::Status::Error(std::string("the machines differ in their ") + p.name);
  }
  return {};
}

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

void Machine::Fault(const std::string& message) { throw MachineFault(FaultKind::kMachine, message); }

}  // namespace pc98
