#ifndef PC98_PROCESSES_H_
#define PC98_PROCESSES_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/far_ptr.h"
#include "pc98/fault.h"
#include "pc98/program.h"

namespace pc98 {

class Machine;

struct ExecResult {
  int exitCode = 0;       // DOS 4Dh's low byte
  bool resident = false;  // ended with KeepResident
  bool faulted = false;   // stopped by a MachineFault
  FaultKind faultKind = FaultKind::kMachine;
  std::string fault;  // the fault's message
  int dosError = 0;   // exec itself failed (2 no such program, 8 memory)
};

// Programs, PSPs and exec (int 21h 4Bh, 4Ch, 31h, 49h of the environment,
// 62h). A program's memory is one block owned by its own PSP: 16 paragraphs
// of PSP, then its image (code, data, stack) of the size it was registered
// with; its environment is a second block it also owns.
//
// PSP fields kept: 00h INT 20h (CD 20), 02h first segment past the block,
// 16h parent PSP, 2Ch environment segment, 80h command tail (length byte,
// text, CR).
class Processes {
 public:
  using Factory = std::function<std::unique_ptr<Program>()>;

  explicit Processes(Machine& machine);
  ~Processes();

  // Registers a program under its name (compared without regard to case).
  void Register(std::string name, uint16_t imageParagraphs, Factory make);
  bool IsRegistered(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Runs `name` as a child of the current program with `commandTail` (the
  // text after the name, e.g. " 1234 5678"). Blocks until it ends. When it
  // ends without staying resident, every block it owns is freed.
  //
  // A MachineFault (or any other exception) in the child stops it: its
  // blocks are freed and the result says faulted. The parent goes on running
  // and is expected to stop too, but need not: when it ends, however it
  // ends, its own Exec reports the same fault, and so on up to the
  // outermost caller, which always sees it.
  ExecResult Exec(std::string_view name, std::string_view commandTail);

  uint16_t CurrentPsp() const;  // 0 outside any program
  uint16_t ParentPsp(uint16_t psp) const;
  // The first segment of a program's image (PSP + 10h).
  static uint16_t ImageSegment(uint16_t psp) { return static_cast<uint16_t>(psp + 0x10); }
  std::vector<std::string> CommandLine(uint16_t psp) const;
  // A place in the running program's code: `offset` in its image segment
  // (what the run-time error stop names).
  FarPtr PlaceInProgram(uint16_t offset) const { return {ImageSegment(CurrentPsp()), offset}; }

  [[noreturn]] void Exit(int code);
  // Terminate and stay resident, keeping `paragraphs` of the program block
  // (PSP included).
  [[noreturn]] void KeepResident(int code, uint16_t paragraphs);
  // Frees the current program's environment block (int 21h 49h on the
  // segment at PSP:2Ch) and clears that word. Answers 0 or the DOS error.
  int ReleaseEnvironment();
  // Injected for tests: the next ReleaseEnvironment answers `error`.
  void FailNextEnvironmentRelease(int error) { envReleaseError_ = error; }

  // "Runtime error " + code + " at " + place + "." and a line end on the
  // console, then the program ends with `code` as its exit code.
  [[noreturn]] void RunTimeError(int code, FarPtr place);

  // Called by DosMemory when a block is freed: a resident program whose PSP
  // block goes is dropped.
  void BlockFreed(uint16_t seg, uint16_t paragraphs);

  size_t residentCount() const { return resident_.size(); }

 private:
  struct Registered {
    uint16_t imageParagraphs;
    Factory make;
  };

 public:
  // The programs registered and those resident, taken while no program
  // runs (a machine's restore point). A resident program is kept by its
  // PSP, not copied: Restore drops the ones that stayed resident since,
  // and cannot bring back one that has gone.
  struct State {
    std::map<std::string, Registered> registry;
    std::vector<uint16_t> residentPsps;
    int envReleaseError;
    // Programs compare by name and size, as their factories cannot.
    friend bool operator==(const State& a, const State& b);
  };
  State Save() const;
  void Restore(const State& s);

 private:
  struct PendingFault {
    FaultKind kind;
    std::string message;
  };
  ExecResult Run(std::string_view name, std::string_view commandTail);
  [[noreturn]] void Outside(const char* what) const;

  Machine& machine_;
  std::map<std::string, Registered> registry_;             // upper-case names
  std::vector<uint16_t> stack_;                            // PSPs of running programs
  std::map<uint16_t, std::unique_ptr<Program>> resident_;  // by PSP
  // Resident programs whose block went, kept until no program runs.
  std::vector<std::unique_ptr<Program>> dropped_;
  std::map<uint16_t, PendingFault> childFaults_;  // by the PSP of the parent
  int envReleaseError_ = 0;
};

}  // namespace pc98

#endif  // PC98_PROCESSES_H_
