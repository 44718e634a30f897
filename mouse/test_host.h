#ifndef MOUSE_TEST_HOST_H_
#define MOUSE_TEST_HOST_H_

// A host as small as MOUSE needs, and a caller that builds its HostService
// block as the runtime does. Header for the tests only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "addinrt/service_args.h"
#include "mouse/mouse_program.h"
#include "pc98/machine.h"

namespace mouse::testing {

// Mouse steps that fall due in the handler's waits, by virtual time.
class TimedMouse : public pc98::InputSource {
 public:
  void At(uint64_t ms, std::function<void(pc98::Machine&)> step) { steps_.push_back({ms, std::move(step)}); }
  void Idle(pc98::Machine&) override {
    throw pc98::MachineFault(pc98::FaultKind::kInputExhausted, "no keys in handler tests");
  }
  void TimePassed(pc98::Machine& machine) override {
    const uint64_t now = machine.clock().NowMs();
    for (auto it = steps_.begin(); it != steps_.end();) {
      if (it->first <= now) {
        auto step = std::move(it->second);
        it = steps_.erase(it);
        step(machine);
      } else {
        ++it;
      }
    }
  }
  bool empty() const { return steps_.empty(); }

 private:
  std::vector<std::pair<uint64_t, std::function<void(pc98::Machine&)>>> steps_;
};

// What a caller hands over, and what came back.
struct Call {
  uint16_t code = addinrt::kServiceList;
  uint16_t columns = 1, count = 0;
  int16_t top = 0, current = 0, pointerX = 0, pointerY = 0;
  addinrt::ScreenArea area{}, parentArea{};
  addinrt::ListOptions options{0, 0, 0, 0};
  uint16_t parentCurrent = 0, parentTop = 0, parentColumns = 0;
};
struct Answer {
  uint16_t key = 0;
  int16_t top = 0, current = 0, pointerX = 0, pointerY = 0;
  uint8_t doubleClick = 0;
};

class TestHost {
 public:
  static constexpr uint16_t kHostImageParagraphs = 0x10;
  // The caller's words and its argument block, in a block of the caller.
  static constexpr uint16_t kTop = 0x00, kCurrent = 0x02, kPointerX = 0x04, kPointerY = 0x06, kKey = 0x08,
                            kDoubleClick = 0x0A, kArgs = 0x40;

  explicit TestHost(pc98::MachineOptions options = {}) : machine(options) {
    machine.processes().Register("MOUSE", kImageParagraphs, &MakeProgram);
    pc98::DosMemory& arena = machine.dosMemory();
    hostPsp = arena.Allocate(0x10 + kHostImageParagraphs, 0);
    arena.SetOwner(hostPsp, hostPsp);
    dataSeg = arena.Allocate(0x1000, hostPsp);
    callerSeg = arena.Allocate(0x10, hostPsp);

    info().set_signature(addinrt::kExpectedSignature);
    info().set_version(addinrt::kExpectedVersion);
    info().set_versionChar(addinrt::kExpectedVersionChar);
    info().set_hiRes(options.hiRes ? 1 : 0);

    hostService = {static_cast<uint16_t>(hostPsp + 0x10), 0x0000};
    hostExit = {static_cast<uint16_t>(hostPsp + 0x10), 0x0010};
    machine.farCalls().Register(hostService, "test host service",
                                [this](pc98::Machine&, pc98::FarPtr) { ++hostServiceCalls; });
    machine.farCalls().Register(hostExit, "test host exit", [this](pc98::Machine&, pc98::FarPtr args) {
      ++hostExitCalls;
      hostExitArgs = args;
    });
    set_slot(hostService);
    info().set_exitHook(hostExit);
  }

  addinrt::HostInfoView info() {
    return {machine.memory(), {dataSeg, addinrt::HostOffset(addinrt::HostPointer::kHostInfo)}};
  }
  pc98::FarPtr slotAddress() const { return {dataSeg, addinrt::HostOffset(addinrt::HostPointer::kHostServiceSlot)}; }
  pc98::FarPtr slot() const { return machine.memory().Pointer(slotAddress()); }
  void set_slot(pc98::FarPtr p) { machine.memory().SetPointer(slotAddress(), p); }
  std::string Tail() const { return " " + std::to_string(hostPsp) + " " + std::to_string(dataSeg); }

  pc98::ExecResult RunMouse() { return RunMouse(Tail()); }
  pc98::ExecResult RunMouse(const std::string& tail) {
    pc98::ExecResult r = machine.processes().Exec("MOUSE", tail);
    return r;
  }

  // One HostService call through the slot, the block laid out as the
  // runtime lays it out, the answer words cleared first.
  Answer Serve(const Call& c) {
    pc98::Memory& m = machine.memory();
    const pc98::FarPtr word{callerSeg, 0};
    m.SetWord(word + kTop, static_cast<uint16_t>(c.top));
    m.SetWord(word + kCurrent, static_cast<uint16_t>(c.current));
    m.SetWord(word + kPointerX, static_cast<uint16_t>(c.pointerX));
    m.SetWord(word + kPointerY, static_cast<uint16_t>(c.pointerY));
    m.SetWord(word + kKey, 0);
    m.SetByte(word + kDoubleClick, 0);
    addinrt::ServiceArgsView a(m, word + kArgs);
    a.set_code(c.code);
    a.set_columns(c.columns);
    a.set_count(c.count);
    a.set_top(word + kTop);
    a.set_current(word + kCurrent);
    a.set_pointerX(word + kPointerX);
    a.set_pointerY(word + kPointerY);
    a.set_key(word + kKey);
    a.set_doubleClick(word + kDoubleClick);
    a.set_area(c.area);
    a.set_parentArea(c.parentArea);
    a.set_listOptions(c.options);
    a.set_parentCurrent(c.parentCurrent);
    a.set_parentTop(c.parentTop);
    a.set_parentColumns(c.parentColumns);
    machine.FarCall(slot(), a.base());
    return {m.Word(word + kKey),
            static_cast<int16_t>(m.Word(word + kTop)),
            static_cast<int16_t>(m.Word(word + kCurrent)),
            static_cast<int16_t>(m.Word(word + kPointerX)),
            static_cast<int16_t>(m.Word(word + kPointerY)),
            m.Byte(word + kDoubleClick)};
  }
  void CallExitHook() { machine.FarCall(info().exitHook(), {callerSeg, kArgs}); }

  // The centre of a 1-based text cell, in pixels.
  void MoveToCell(int col, int row) {
    const pc98::ScreenGeometry& g = machine.screen();
    machine.mouse().MoveTo((col - 1) * g.cellWidth + g.cellWidth / 2, (row - 1) * g.cellHeight + g.cellHeight / 2);
  }
  uint8_t Attr(int col, int row) const { return machine.memory().Byte(machine.screen().AttrCell(col, row)); }
  void SetAttr(int col, int row, uint8_t a) { machine.memory().SetByte(machine.screen().AttrCell(col, row), a); }

  mutable pc98::Machine machine;
  uint16_t hostPsp = 0, dataSeg = 0, callerSeg = 0;
  pc98::FarPtr hostService, hostExit, hostExitArgs;
  int hostServiceCalls = 0, hostExitCalls = 0;
};

}  // namespace mouse::testing

#endif  // MOUSE_TEST_HOST_H_
