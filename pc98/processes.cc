#include "pc98/processes.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "pc98/machine.h"

namespace pc98 {
namespace {

// PSP fields.
constexpr uint16_t kPspInt20 = 0x00, kPspEndSeg = 0x02, kPspParent = 0x16, kPspEnvSeg = 0x2C, kPspTail = 0x80;
constexpr uint16_t kPspParagraphs = 0x10;
constexpr size_t kMaxTail = 126;         // the length byte and the CR leave 126 bytes
constexpr uint16_t kMinResident = 6;     // DOS keeps at least this much of a TSR
constexpr uint16_t kExecOwner = 0x0008;  // holds the environment until the PSP exists
constexpr int kErrFileNotFound = 2, kErrNoMemory = 8, kErrInvalidBlock = 9, kErrBadFormat = 11;

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The environment DOS gives a program: the variables, an empty string, the
// word 1 and the program's path.
std::string EnvironmentBlock(const std::string& programPath) {
  std::string env = "COMSPEC=A:\\COMMAND.COM";
  env.push_back('\0');
  env.push_back('\0');
  env.push_back('\1');
  env.push_back('\0');
  env += programPath;
  env.push_back('\0');
  return env;
}

}  // namespace

Processes::Processes(Machine& machine) : machine_(machine) {}

Processes::~Processes() = default;

void Processes::Register(std::string name, uint16_t imageParagraphs, Factory make) {
  registry_[Upper(name)] = Registered{imageParagraphs, std::move(make)};
}

bool Processes::IsRegistered(std::string_view name) const { return registry_.count(Upper(name)) != 0; }

std::vector<std::string> Processes::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, registered] : registry_) names.push_back(name);
  return names;
}

ExecResult Processes::Exec(std::string_view name, std::string_view commandTail) {
  try {
    return Run(name, commandTail);
  } catch (const MachineFault& fault) {
    // The arena broke while the program was being loaded or cleared away.
    ExecResult result;
    result.faulted = true;
    result.faultKind = fault.kind();
    result.fault = fault.what();
    if (CurrentPsp() != 0) {
      childFaults_.try_emplace(CurrentPsp(), PendingFault{result.faultKind, result.fault});
    }
    if (stack_.empty()) dropped_.clear();
    return result;
  }
}

ExecResult Processes::Run(std::string_view name, std::string_view commandTail) {
  ExecResult result;
  const std::string upper = Upper(name);
  auto found = registry_.find(upper);
  if (found == registry_.end()) {
    result.dosError = kErrFileNotFound;
    return result;
  }
  const Registered& registered = found->second;
  Memory& memory = machine_.memory();
  DosMemory& arena = machine_.dosMemory();
  const uint16_t parent = CurrentPsp();

  // Environment first, then the program block, as DOS loads a program.
  std::string path = std::string(1, static_cast<char>('A' + machine_.files().CurrentDrive())) + ":\\" + upper + ".EXE";
  std::string env = EnvironmentBlock(path);
  int error = 0;
  uint16_t envSeg = arena.Allocate(static_cast<uint16_t>((env.size() + 15) / 16), kExecOwner, &error);
  if (envSeg == 0) {
    result.dosError = kErrNoMemory;
    return result;
  }
  uint32_t blockParagraphs = uint32_t{kPspParagraphs} + registered.imageParagraphs;
  uint16_t psp = 0;
  if (blockParagraphs <= 0xFFFF) {
    psp = arena.Allocate(static_cast<uint16_t>(blockParagraphs), kExecOwner, &error);
  }
  if (psp == 0) {
    arena.Free(envSeg);
    result.dosError = kErrNoMemory;
    return result;
  }
  arena.SetOwner(envSeg, psp);
  arena.SetOwner(psp, psp);
  arena.SetName(psp, upper);
  memory.Write({envSeg, 0}, env.data(), env.size());

  memory.Fill({psp, 0}, 0x100, 0);
  memory.SetByte({psp, kPspInt20}, 0xCD);
  memory.SetByte({psp, kPspInt20 + 1}, 0x20);
  memory.SetWord({psp, kPspEndSeg}, static_cast<uint16_t>(psp + blockParagraphs));
  memory.SetWord({psp, kPspParent}, parent);
  memory.SetWord({psp, kPspEnvSeg}, envSeg);
  std::string_view tail = commandTail.substr(0, std::min(commandTail.size(), kMaxTail));
  memory.SetByte({psp, kPspTail}, static_cast<uint8_t>(tail.size()));
  memory.Write({psp, kPspTail + 1}, tail.data(), tail.size());
  memory.SetByte(FarPtr{psp, kPspTail + 1} + static_cast<int>(tail.size()), '\r');

  std::unique_ptr<Program> program = registered.make ? registered.make() : nullptr;
  if (!program) {
    arena.FreeOwnedBy(psp);
    result.dosError = kErrBadFormat;
    return result;
  }

  // The pending I/O result belongs to the running program.
  const int parentIo = machine_.ioStatus().Take();
  stack_.push_back(psp);
  uint16_t keep = 0;
  try {
    result.exitCode = program->Main(machine_, CommandLine(psp)) & 0xFF;
  } catch (const ProgramExit& exit) {
    result.exitCode = exit.code & 0xFF;
    result.resident = exit.resident;
    keep = exit.keepParagraphs;
  } catch (const MachineFault& fault) {
    result.faulted = true;
    result.faultKind = fault.kind();
    result.fault = fault.what();
  } catch (const std::bad_alloc&) {
    result.faulted = true;
    result.faultKind = FaultKind::kMachine;
    result.fault = "out of memory";
  } catch (const std::exception& e) {
    // A failure inside the program's own code stops it like a fault of the
    // machine rather than leaving the machine.
    result.faulted = true;
    result.faultKind = FaultKind::kMachine;
    result.fault = e.what();
  }
  stack_.pop_back();
  machine_.ioStatus().Take();
  if (parentIo != 0) machine_.ioStatus().Set(parentIo);

  // A fault that stopped a descendant is reported by every level above it.
  auto inherited = childFaults_.find(psp);
  if (inherited != childFaults_.end()) {
    result.faulted = true;
    result.faultKind = inherited->second.kind;
    result.fault = inherited->second.message;
    result.resident = false;
    childFaults_.erase(inherited);
  }
  if (result.faulted && parent != 0) {
    childFaults_.try_emplace(parent, PendingFault{result.faultKind, result.fault});
  }

  if (result.resident) {
    arena.Resize(psp, std::max(keep, kMinResident));
    resident_[psp] = std::move(program);
  } else {
    arena.FreeOwnedBy(psp);
  }
  if (stack_.empty()) dropped_.clear();
  return result;
}

uint16_t Processes::CurrentPsp() const { return stack_.empty() ? 0 : stack_.back(); }

uint16_t Processes::ParentPsp(uint16_t psp) const { return machine_.memory().Word({psp, kPspParent}); }

std::vector<std::string> Processes::CommandLine(uint16_t psp) const {
  const Memory& memory = machine_.memory();
  size_t length = std::min<size_t>(memory.Byte({psp, kPspTail}), kMaxTail + 1);
  std::string tail(length, '\0');
  memory.Read({psp, kPspTail + 1}, tail.data(), length);
  if (size_t cr = tail.find('\r'); cr != std::string::npos) tail.resize(cr);

  std::vector<std::string> words;
  size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    size_t start = i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
    if (i > start) words.push_back(tail.substr(start, i - start));
  }
  return words;
}

void Processes::Exit(int code) {
  if (stack_.empty()) Outside("exit");
  throw ProgramExit{code, false, 0};
}

void Processes::KeepResident(int code, uint16_t paragraphs) {
  if (stack_.empty()) Outside("terminate and stay resident");
  throw ProgramExit{code, true, paragraphs};
}

int Processes::ReleaseEnvironment() {
  if (envReleaseError_ != 0) {
    int error = envReleaseError_;
    envReleaseError_ = 0;
    return error;
  }
  uint16_t psp = CurrentPsp();
  if (psp == 0) return kErrInvalidBlock;
  uint16_t envSeg = machine_.memory().Word({psp, kPspEnvSeg});
  if (envSeg == 0) return kErrInvalidBlock;
  int error = machine_.dosMemory().Free(envSeg);
  if (error == 0) machine_.memory().SetWord({psp, kPspEnvSeg}, 0);
  return error;
}

void Processes::RunTimeError(int code, FarPtr place) {
  if (stack_.empty()) Outside("run-time error stop");
  Console& console = machine_.console();
  console.Write("Runtime error " + std::to_string(code) + " at " + place.ToString() + ".");
  console.NewLine();
  throw ProgramExit{code, false, 0};
}

void Processes::BlockFreed(uint16_t seg, uint16_t paragraphs) {
  uint32_t end = uint32_t{seg} + paragraphs;
  for (auto it = resident_.begin(); it != resident_.end();) {
    if (it->first >= seg && it->first < end) {
      // Its code may still be on the way out of a far call: destroyed once
      // no program runs.
      dropped_.push_back(std::move(it->second));
      it = resident_.erase(it);
    } else {
      ++it;
    }
  }
}

Processes::State Processes::Save() const {
  State s{registry_, {}, envReleaseError_};
  for (const auto& [psp, program] : resident_) s.residentPsps.push_back(psp);
  return s;
}

void Processes::Restore(const State& s) {
  if (!stack_.empty()) throw MachineFault(FaultKind::kMachine, "a machine is restored while a program runs");
  registry_ = s.registry;
  std::erase_if(resident_, [&](const auto& r) {
    return std::find(s.residentPsps.begin(), s.residentPsps.end(), r.first) == s.residentPsps.end();
  });
  dropped_.clear();
  childFaults_.clear();
  envReleaseError_ = s.envReleaseError;
}

bool operator==(const Processes::State& a, const Processes::State& b) {
  return a.residentPsps == b.residentPsps && a.envReleaseError == b.envReleaseError &&
         std::equal(a.registry.begin(), a.registry.end(), b.registry.begin(), b.registry.end(),
                    [](const auto& x, const auto& y) {
                      return x.first == y.first && x.second.imageParagraphs == y.second.imageParagraphs;
                    });
}

void Processes::Outside(const char* what) const {
  throw MachineFault(FaultKind::kMachine, std::string(what) + " outside any program");
}

}  // namespace pc98
