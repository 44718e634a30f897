#include "fuzz/fuzz_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "state/host_segment.h"

namespace fuzz {

namespace {

constexpr const char* kAddInName = "FUZZADDIN";
constexpr uint16_t kAddInParagraphs = 0x1000;
// The host's two entries, in bytes of its segment that no table uses.
constexpr uint16_t kServiceOffset = 0xFFF0, kExitOffset = 0xFFF8;

}  // namespace

// ---- Keys ---------------------------------------------------------------------

void EndlessKeys::Idle(pc98::Machine& machine) {
  if (given_ >= limit_) {
    throw pc98::MachineFault(pc98::FaultKind::kInputExhausted,
                             "still waiting for keys after " + std::to_string(limit_));
  }
  const char key = keys_.empty() ? '\r' : keys_[static_cast<size_t>(given_) % keys_.size()];
  ++given_;
  machine.keyboard().Push({static_cast<uint8_t>(key), 0, 0});
}

// ---- Host memory --------------------------------------------------------------

std::pair<uint32_t, uint32_t> TableRange(addinrt::HostPointer p) {
  const addinrt::HostPointerInfo& info = addinrt::kHostPointers[static_cast<int>(p)];
  return {info.offset, static_cast<uint32_t>(info.offset) + info.size};
}

util::Status ChangedOutside(std::span<const uint8_t> before, std::span<const uint8_t> after, const Ranges& allowed) {
  const size_t size = std::min(before.size(), after.size());
  Ranges sorted = allowed;
  std::sort(sorted.begin(), sorted.end());
  // The stretches between the allowed ranges, each compared as a block.
  size_t from = 0;
  for (size_t r = 0; r <= sorted.size(); ++r) {
    const size_t to = r < sorted.size() ? std::min<size_t>(sorted[r].first, size) : size;
    if (from < to && std::memcmp(&before[from], &after[from], to - from) != 0) {
      size_t i = from;
      while (before[i] == after[i]) ++i;
      char at[64];
      std::snprintf(at, sizeof at, "host byte %04zXh changed (%02X -> %02X)", i, before[i], after[i]);
      return util::Status::Error(at);
    }
    if (r < sorted.size()) from = std::max<size_t>(from, sorted[r].second);
  }
  return {};
}

// ---- Machines --------------------------------------------------------------------

namespace {

std::unique_ptr<pc98::Machine>& TheMachine() {
  static std::unique_ptr<pc98::Machine> machine;
  return machine;
}

}  // namespace

pc98::Machine& FreshMachine() {
  std::unique_ptr<pc98::Machine>& machine = TheMachine();
  if (machine) {
    machine->Restore();
  } else {
    machine = std::make_unique<pc98::Machine>();
    machine->SetRestorePoint();
  }
  return *machine;
}

namespace {

std::string ArenaText(const std::vector<pc98::McbInfo>& arena) {
  std::ostringstream s;
  for (const pc98::McbInfo& b : arena) {
    s << b.mcbSeg << ' ' << b.kind << ' ' << b.owner << ' ' << b.paragraphs << ' ' << b.name << '\n';
  }
  return s.str();
}

bool SameBlocks(const std::vector<pc98::McbInfo>& a, const std::vector<pc98::McbInfo>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const pc98::McbInfo& x, const pc98::McbInfo& y) {
    return x.mcbSeg == y.mcbSeg && x.kind == y.kind && x.owner == y.owner && x.paragraphs == y.paragraphs &&
           x.name == y.name;
  });
}

}  // namespace

Footprint Footprint::Of(pc98::Machine& machine) {
  return {machine.dosMemory().Walk(), machine.farCalls().size(), machine.processes().residentCount()};
}

util::Status LeftBehind(const Footprint& before, const Footprint& after) {
  using util::Status;
  if (!SameBlocks(before.arena, after.arena)) {
    return Status::Error("the arena changed:\n" + ArenaText(before.arena) + "->\n" + ArenaText(after.arena));
  }
  if (after.residentPrograms != before.residentPrograms) return Status::Error("a program stayed resident");
  if (after.farEntries != before.farEntries) return Status::Error("far entries were left registered");
  return {};
}

// ---- The host ------------------------------------------------------------------

// The add-in whose Main runs the body of the host's run in progress.
class FuzzHost::AddIn : public pc98::Program {
 public:
  explicit AddIn(FuzzHost& host) : host_(host) {}
  int Main(pc98::Machine& m, const std::vector<std::string>& args) override {
    addinrt::Runtime rt(m);
    Seen& seen = host_.seen_;
    seen.linked = rt.HostHandshake(args);
    if (!seen.linked) return 0;
    std::vector<uint8_t>& screen = host_.screenAtStart_;
    host_.ReadTextMemory(screen);
    (*host_.body_)(rt);
    seen.windowsLeft = rt.windows().depth();
    seen.screenChange = host_.ScreenChange(screen);
    return 0;
  }

 private:
  FuzzHost& host_;
};

FuzzHost::FuzzHost(std::string_view workDirectory) : machine_(std::make_unique<pc98::Machine>()) {
  machine_->files().MapDrive(0, Scratch::Get().root());
  seg_ = machine_->dosMemory().Allocate(state::HostSegment::kParagraphs, 0x0008);
  const pc98::FarPtr service{seg_, kServiceOffset}, exitEntry{seg_, kExitOffset};
  machine_->farCalls().Register(service, "fuzz HostService", [](pc98::Machine&, pc98::FarPtr) {});
  machine_->farCalls().Register(exitEntry, "fuzz exit", [](pc98::Machine&, pc98::FarPtr) {});
  state::HostSegment segment(machine_->memory(), seg_);
  segment.FillDefaults();
  segment.SetRunFields({false, std::string(workDirectory), service, exitEntry});
  machine_->processes().Register(kAddInName, kAddInParagraphs, [this] { return std::make_unique<AddIn>(*this); });
  machine_->SetRestorePoint();
  const std::span<const uint8_t> start = Segment();
  segmentAtStart_.assign(start.begin(), start.end());
  footprint_ = Footprint::Of(*machine_);
}

namespace {

std::map<std::string, std::unique_ptr<FuzzHost>, std::less<>>& Hosts() {
  static std::map<std::string, std::unique_ptr<FuzzHost>, std::less<>> hosts;
  return hosts;
}

}  // namespace

FuzzHost& FuzzHost::Fresh(std::string_view workDirectory) {
  auto& hosts = Hosts();
  auto found = hosts.find(workDirectory);
  if (found == hosts.end()) {
    return *hosts.emplace(workDirectory, std::make_unique<FuzzHost>(workDirectory)).first->second;
  }
  found->second->machine_->Restore();
  return *found->second;
}

util::Status FuzzHost::CheckRestore() {
  if (TheMachine()) {
    TheMachine()->Restore();
    if (util::Status same = CompareMachines(pc98::Machine(), *TheMachine()); !same.ok()) {
      return same.Context("the machine after its restore");
    }
  }
  for (const auto& [workDirectory, host] : Hosts()) {
    host->machine_->Restore();
    const FuzzHost fresh(workDirectory);
    if (util::Status same = CompareMachines(*fresh.machine_, *host->machine_); !same.ok()) {
      return same.Context("the host for " + workDirectory + " after its restore");
    }
  }
  return {};
}

addinrt::HostArea FuzzHost::area() const {
  addinrt::HostArea a;
  a.SetSegment(seg_);
  return a;
}

std::span<const uint8_t> FuzzHost::Segment() const {
  return {machine_->memory().data() + pc98::FarPtr{seg_, 0}.Linear(), size_t{state::HostSegment::kParagraphs} * 16};
}

std::vector<uint8_t> FuzzHost::TextMemory() const {
  std::vector<uint8_t> bytes;
  ReadTextMemory(bytes);
  return bytes;
}

void FuzzHost::ReadTextMemory(std::vector<uint8_t>& bytes) const {
  const pc98::ScreenGeometry& g = machine_->screen();
  const size_t n = static_cast<size_t>(g.columns) * g.lines * 2;
  bytes.resize(2 * n);
  machine_->memory().Read({g.charSeg, 0}, bytes.data(), n);
  machine_->memory().Read({g.attrSeg, 0}, bytes.data() + n, n);
}

std::string FuzzHost::ScreenChange(const std::vector<uint8_t>& before) const {
  // Each plane compared where it lies, in one go; the place is looked for
  // only when there is a change.
  const pc98::ScreenGeometry& g = machine_->screen();
  const size_t n = static_cast<size_t>(g.columns) * g.lines * 2;
  const uint8_t* memory = machine_->memory().data();
  if (before.size() == 2 * n && std::memcmp(before.data(), memory + pc98::FarPtr{g.charSeg, 0}.Linear(), n) == 0 &&
      std::memcmp(before.data() + n, memory + pc98::FarPtr{g.attrSeg, 0}.Linear(), n) == 0) {
    return "";
  }
  const std::vector<uint8_t> after = TextMemory();
  const auto [was, is] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
  if (was == before.end()) return "";
  // Character words, then attribute words, a cell each.
  const size_t cells = static_cast<size_t>(g.columns) * g.lines;
  const size_t at = static_cast<size_t>(was - before.begin());
  const size_t cell = (at / 2) % cells;
  char where[96];
  std::snprintf(where, sizeof where, "the %s of line %zu column %zu (%02X -> %02X)",
                at / 2 < cells ? "character" : "attribute", cell / g.columns + 1, cell % g.columns + 1, *was, *is);
  // The line's characters as they are now, the ASCII ones.
  std::string line;
  const size_t first = cell - cell % g.columns;
  for (size_t c = first; c < first + g.columns; ++c) {
    const uint8_t b = after[2 * c];
    line += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
  }
  return std::string(where) + ", the line now \"" + line + "\"";
}

util::Status FuzzHost::RunAddIn(const std::function<void(addinrt::Runtime&)>& body, const std::string& keys,
                                int keyLimit) {
  body_ = &body;
  seen_ = {};
  EndlessKeys input(keys, keyLimit);
  machine_->SetInputSource(&input);
  const pc98::ExecResult r = machine_->processes().Exec(kAddInName, " 8 " + std::to_string(seg_));
  machine_->SetInputSource(nullptr);
  machine_->keyboard().Flush();
  body_ = nullptr;

  using util::Status;
  if (r.faulted) {
    return Status::Error(r.faultKind == pc98::FaultKind::kInputExhausted ? "hangs: " + r.fault
                                                                         : "machine fault: " + r.fault);
  }
  if (r.dosError != 0) {
    return Status::Error("cannot start the add-in (DOS error " + std::to_string(r.dosError) + ")");
  }
  if (!seen_.linked) return Status::Error("the handshake failed");
  if (r.exitCode != 0) return Status::Error("ended with the run-time error stop " + std::to_string(r.exitCode));
  if (seen_.windowsLeft != 0) return Status::Error(std::to_string(seen_.windowsLeft) + " windows left open");
  if (!seen_.screenChange.empty()) return Status::Error("the screen was not restored: " + seen_.screenChange);
  return LeftBehind(footprint_, Footprint::Of(*machine_));
}

}  // namespace fuzz
