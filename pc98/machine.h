#ifndef PC98_MACHINE_H_
#define PC98_MACHINE_H_

#include <functional>
#include <memory>
#include <string>

#include "pc98/clock.h"
#include "pc98/console.h"
#include "pc98/dos_files.h"
#include "pc98/dos_memory.h"
#include "pc98/far_calls.h"
#include "pc98/fault.h"
#include "pc98/input_source.h"
#include "pc98/keyboard.h"
#include "pc98/memory.h"
#include "pc98/mouse_driver.h"
#include "pc98/processes.h"
#include "pc98/text_file.h"
#include "util/status.h"

namespace pc98 {

struct MachineOptions {
  bool hiRes = false;       // the 1120 x 750 screen, 31 text lines
  bool mouseDriver = true;  // a driver answers int 33h
  bool virtualTime = true;  // scripted runs; false for a real terminal
};

// The whole PC-98: memory, code, DOS, console, keyboard, mouse, clock.
class Machine {
 public:
  explicit Machine(const MachineOptions& options = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineOptions& options() const { return options_; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  FarCalls& farCalls() { return farCalls_; }
  DosMemory& dosMemory() { return dosMemory_; }
  Processes& processes() { return *processes_; }
  DosFiles& files() { return files_; }
  IoStatus& ioStatus() { return ioStatus_; }
  Console& console() { return console_; }
  Keyboard& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }
  Clock& clock() { return clock_; }
  const ScreenGeometry& screen() const { return console_.geometry(); }

  // Keys and mouse events come from here (not owned); nullptr: none, and a
  // program that waits for a key is an exhausted-input fault.
  void SetInputSource(InputSource* source);
  InputSource* inputSource() const { return input_; }
  // Runs `body` (a part of the running program that waits for keys) and
  // answers false when it was cut short because its input source ended
  // (the person at the terminal has gone); any other fault goes on.
  bool RunWhileInputLasts(const std::function<void()>& body);

  // A far call through a far pointer.
  void FarCall(FarPtr target, FarPtr args) { farCalls_.Call(*this, target, args); }
  // int 33h.
  MouseRegs Int33(MouseRegs in) { return mouse_.Int33(in); }

  [[noreturn]] void Fault(const std::string& message);

  // A restore point, set while no program runs: the machine as it is now.
  // Restore puts all of it back: memory (the arena and text memory are in
  // it), the console, keyboard, mouse, clock, files (drives, directories,
  // faults), the pending I/O result, far entries, programs and the input
  // source. Only the memory pages written since are copied, so a machine
  // can serve many runs.
  void SetRestorePoint();
  void Restore();
  // Ok when two machines hold the same state; else names the first part
  // that differs.
  friend util::Status CompareMachines(const Machine& a, const Machine& b);

 private:
  struct RestorePoint;
  std::unique_ptr<RestorePoint> point_;
  MachineOptions options_;
  Memory memory_;
  FarCalls farCalls_;
  DosMemory dosMemory_;
  DosFiles files_;
  IoStatus ioStatus_;
  Clock clock_;
  Console console_;
  Keyboard keyboard_;
  MouseDriver mouse_;
  std::unique_ptr<Processes> processes_;
  InputSource* input_ = nullptr;
};

}  // namespace pc98

#endif  // PC98_MACHINE_H_
