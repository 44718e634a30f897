#ifndef ADDINRT_TEST_HARNESS_H_
#define ADDINRT_TEST_HARNESS_H_

// For tests: a machine with a host data segment that passes the handshake,
// a recording HostService, scripted keys, and a program that runs a test
// body with a linked Runtime.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addinrt/runtime.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"
#include "util/shift_jis.h"

namespace addinrt::testing {

inline pc98::ScriptEvent Key(uint8_t ch, uint8_t shift = 0) {
  pc98::ScriptEvent e;
  e.key = {ch, 0, shift};
  return e;
}
inline pc98::ScriptEvent Ext(uint8_t code, uint8_t shift = 0) {
  pc98::ScriptEvent e;
  e.key = {0, code, shift};
  return e;
}
// A step that gives the program a turn without a key.
inline pc98::ScriptEvent Idle() {
  pc98::ScriptEvent e;
  e.kind = pc98::ScriptEvent::Kind::kMouseMove;
  return e;
}
inline pc98::ScriptEvent Screen() {
  pc98::ScriptEvent e;
  e.kind = pc98::ScriptEvent::Kind::kScreen;
  return e;
}
// One key step per byte of the Shift-JIS form of `utf8`.
inline std::vector<pc98::ScriptEvent> Typed(std::string_view utf8) {
  std::vector<pc98::ScriptEvent> keys;
  for (char c : util::Utf8ToCp932(utf8)) keys.push_back(Key(static_cast<uint8_t>(c)));
  return keys;
}
inline constexpr uint8_t kCR = 0x0D, kESC = 0x1B, kBS = 0x08;

class Harness {
 public:
  static constexpr uint16_t kHostParagraphs = 0x1000;
  static constexpr uint16_t kServiceOffset = 0xFF00;

  explicit Harness(pc98::MachineOptions options = {}) : machine_(options) {
    hostSeg_ = machine_.dosMemory().Allocate(kHostParagraphs, 0x0008);
    HostArea area;
    area.SetSegment(hostSeg_);
    HostInfoView info(memory(), area[HostPointer::kHostInfo]);
    info.set_signature(kExpectedSignature);
    info.set_version(kExpectedVersion);
    info.set_versionChar(kExpectedVersionChar);
    info.set_textMode(0x0002);
    ColorTableView colors(memory(), area[HostPointer::kColorTable]);
    for (int off = color_offset::kMainMenu; off <= color_offset::kError; off += 18) colors.set_set(off, kBuiltInColors);
    machine_.farCalls().Register(service(), "test HostService", [this](pc98::Machine& m, pc98::FarPtr args) {
      ServiceArgsView view(m.memory(), args);
      codes.push_back(view.code());
      if (onService) onService(view);
    });
    memory().SetPointer(area[HostPointer::kHostServiceSlot], service());
  }

  pc98::Machine& machine() { return machine_; }
  pc98::Memory& memory() { return machine_.memory(); }
  uint16_t hostSeg() const { return hostSeg_; }
  pc98::FarPtr service() const { return {hostSeg_, kServiceOffset}; }
  HostArea area() const {
    HostArea a;
    a.SetSegment(hostSeg_);
    return a;
  }
  HostInfoView hostInfo() { return HostInfoView(memory(), area()[HostPointer::kHostInfo]); }
  FitResultView fitResult() { return FitResultView(memory(), area()[HostPointer::kFitResult]); }
  ColorTableView colorTable() { return ColorTableView(memory(), area()[HostPointer::kColorTable]); }
  std::string Arguments() const { return " 1234 " + std::to_string(hostSeg_); }

  // Runs `body` inside a program with the handshake done. The screens that
  // Screen() steps capture land in `screens`.
  pc98::ExecResult Run(std::vector<pc98::ScriptEvent> keys, std::function<void(Runtime&)> body) {
    return RunWith(Arguments(), std::move(keys), [body](Runtime& rt, bool linked) {
      if (linked) body(rt);
    });
  }
  pc98::ExecResult RunWith(const std::string& tail, std::vector<pc98::ScriptEvent> keys,
                           std::function<void(Runtime&, bool linked)> body, std::vector<std::string>* args = nullptr) {
    struct BodyProgram : pc98::Program {
      std::function<void(Runtime&, bool)> body;
      std::vector<std::string>* seen;
      int Main(pc98::Machine& m, const std::vector<std::string>& a) override {
        if (seen) *seen = a;
        Runtime rt(m);
        bool linked = rt.HostHandshake(a);
        body(rt, linked);
        return 0;
      }
    };
    const std::string name = "T" + std::to_string(++runs_);
    machine_.processes().Register(name, 0x0100, [body, args] {
      auto p = std::make_unique<BodyProgram>();
      p->body = body;
      p->seen = args;
      return p;
    });
    return Exec(name, tail, std::move(keys));
  }

  // Runs a registered program with scripted keys.
  pc98::ExecResult Exec(const std::string& name, const std::string& tail, std::vector<pc98::ScriptEvent> keys) {
    pc98::ScriptedInput input(std::move(keys));
    input.SetScreenHook([this] {
      screens.push_back(pc98::DumpText(memory(), machine_.screen()));
      attributes.push_back(pc98::DumpAttributes(memory(), machine_.screen()));
    });
    machine_.SetInputSource(&input);
    pc98::ExecResult result = machine_.processes().Exec(name, tail);
    machine_.SetInputSource(nullptr);
    return result;
  }

  // A busy host screen: text with double-width characters at every
  // column parity, and a different attribute on every row.
  void FillScreen() {
    pc98::Console& con = machine_.console();
    const std::string pattern = util::Utf8ToCp932("a漢b字cかなカナ12表示ABC");
    for (int row = 1; row <= machine_.screen().lines; ++row) {
      con.GotoXY(1, row);
      con.SetAttribute(static_cast<uint16_t>(0x0001 + (row % 7) + ((row % 3) << 8)));
      std::string line;
      size_t at = (row * 3) % pattern.size();
      if (IsTrailByte(pattern, static_cast<int>(at) + 1)) ++at;
      for (;;) {
        size_t n = IsLeadByte(static_cast<uint8_t>(pattern[at])) ? 2 : 1;
        if (line.size() + n > 80) break;
        line += pattern.substr(at, n);
        at = (at + n) % pattern.size();
      }
      line.resize(80, '-');
      con.Write(line);
    }
  }

  // Both planes of text memory.
  std::vector<uint8_t> TextMemory() {
    const pc98::ScreenGeometry& g = machine_.screen();
    size_t n = static_cast<size_t>(g.columns) * g.lines * 2;
    std::vector<uint8_t> bytes(2 * n);
    memory().Read({g.charSeg, 0}, bytes.data(), n);
    memory().Read({g.attrSeg, 0}, bytes.data() + n, n);
    return bytes;
  }
  std::vector<std::string> Dump() { return pc98::DumpText(memory(), machine_.screen()); }
  uint16_t CharAt(int col, int row) { return memory().Word(machine_.screen().CharCell(col, row)); }
  uint8_t AttrAt(int col, int row) { return memory().Byte(machine_.screen().AttrCell(col, row)); }

  std::vector<uint16_t> codes;                     // every HostService call
  std::function<void(ServiceArgsView)> onService;  // answers like a resident handler
  std::vector<std::vector<std::string>> screens;   // captured by Screen() steps
  std::vector<std::vector<std::string>> attributes;

 private:
  pc98::Machine machine_;
  uint16_t hostSeg_ = 0;
  int runs_ = 0;
};

}  // namespace addinrt::testing

#endif  // ADDINRT_TEST_HARNESS_H_
