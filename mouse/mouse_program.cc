#include "mouse/mouse_program.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mouse/handler.h"
#include "mouse/host_link.h"
#include "pc98/machine.h"

namespace mouse {
namespace {

constexpr uint16_t kPspParagraphs = 0x10;
constexpr uint32_t kNoDriverPauseMs = 500;

// The resident part: the handler's state and what the two entries need to
// find their way back.
class MouseProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    std::optional<HostLink> link = HostHandshake(machine.memory(), args);
    if (!link) return 0;

    handler_ = std::make_unique<Handler>(machine);
    DriverLayer& driver = handler_->driver();
    if (!driver.Reset()) {
      machine.console().Write("MOUSE.SYS not installed.");
      machine.console().NewLine();
      machine.clock().Wait(kNoDriverPauseMs);
      return 0;
    }
    if (machine.memory().Byte(link->hiResFlag()) != 0) driver.UseHiResGeometry();
    driver.HidePointer();
    driver.SetPosition(0, 0);

    pc98::Processes& processes = machine.processes();
    if (processes.ReleaseEnvironment() != 0) return 0;
    Install(machine, *link);
    // Only the two entries were registered, and both are in the host's
    // slots: nothing else needs handing back before going resident.
    processes.KeepResident(0, kPspParagraphs + kImageParagraphs);
  }

 private:
  void Install(pc98::Machine& machine, const HostLink& link) {
    pc98::Memory& memory = machine.memory();
    ownPsp_ = machine.processes().CurrentPsp();
    hostPsp_ = link.hostPsp;
    const uint16_t image = pc98::Processes::ImageSegment(ownPsp_);
    const pc98::FarPtr serviceEntry{image, kServiceEntryOffset};
    const pc98::FarPtr exitEntry{image, kExitEntryOffset};
    machine.farCalls().Register(serviceEntry, "MOUSE service entry",
                                [this](pc98::Machine& m, pc98::FarPtr args) { Service(m, args); });
    machine.farCalls().Register(exitEntry, "MOUSE exit entry",
                                [this](pc98::Machine& m, pc98::FarPtr args) { Exit(m, args); });

    slotAddress_ = link.serviceSlot();
    previousService_ = memory.Pointer(slotAddress_);
    memory.SetPointer(slotAddress_, serviceEntry);
    previousExitHook_ = memory.Pointer(link.exitHook());
    memory.SetPointer(link.exitHook(), exitEntry);
  }

  // The arguments are copied onto MOUSE's own stack; the answer goes only
  // through the references they hold.
  void Service(pc98::Machine& machine, pc98::FarPtr args) {
    pc98::Memory& memory = machine.memory();
    const pc98::FarPtr copy{pc98::Processes::ImageSegment(ownPsp_),
                            static_cast<uint16_t>(kStackTop - ServiceArgs::kSize)};
    uint8_t words[ServiceArgs::kSize];
    memory.Read(args, words, sizeof words);
    memory.Write(copy, words, sizeof words);
    handler_->Serve(ServiceArgs(memory, copy));
  }

  // The host is ending: the block goes to the host's process so DOS frees
  // it with the host, the slot gets its old entry back, and the hook goes
  // on to whoever held it before.
  void Exit(pc98::Machine& machine, pc98::FarPtr args) {
    machine.dosMemory().SetOwner(ownPsp_, hostPsp_);
    machine.memory().SetPointer(slotAddress_, previousService_);
    handler_->driver().Shutdown();
    machine.FarCall(previousExitHook_, args);
  }

  std::unique_ptr<Handler> handler_;
  uint16_t ownPsp_ = 0, hostPsp_ = 0;
  pc98::FarPtr slotAddress_, previousService_, previousExitHook_;
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<MouseProgram>(); }

}  // namespace mouse
