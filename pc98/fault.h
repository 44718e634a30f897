#ifndef PC98_FAULT_H_
#define PC98_FAULT_H_

#include <stdexcept>
#include <string>

namespace pc98 {

enum class FaultKind {
  kMachine,         // a far call to nowhere, a broken arena, ...
  kInputExhausted,  // a scripted run ran out of input while a program waits
};

// Stops the running program (and every program above it) with a message;
// Processes::Exec reports it in its result. Never leaves pc98/ otherwise.
class MachineFault : public std::runtime_error {
 public:
  MachineFault(FaultKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  FaultKind kind() const { return kind_; }

 private:
  FaultKind kind_;
};

// Thrown by Processes::Exit / KeepResident / RunTimeError and caught by
// Processes::Exec of the program's parent.
struct ProgramExit {
  int code = 0;
  bool resident = false;
  uint16_t keepParagraphs = 0;
};

}  // namespace pc98

#endif  // PC98_FAULT_H_
