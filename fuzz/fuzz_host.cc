#include "fuzz/fuzz_host.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "state/host_segment.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAddInName = "FUZZADDIN";
constexpr uint16_t kAddInParagraphs = 0x1000;
// The host's two entries, in bytes of its segment that no table uses.
constexpr uint16_t kServiceOffset = 0xFFF0, kExitOffset = 0xFFF8;

}  // namespace

// ---- Scratch ----------------------------------------------------------------

Scratch& Scratch::Get() {
  static Scratch scratch;
  return scratch;
}

Scratch::Scratch() {
  root_ = fs::temp_directory_path() / ("kx_fuzz_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(root_, ec);
  fs::create_directories(root_);
}

Scratch::~Scratch() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void Scratch::Reset(std::initializer_list<const char*> folders) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(root_, ec)) {
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(e.path(), ec);
  }
  for (const char* f : folders) fs::create_directories(root_ / f);
}

void Scratch::Write(const fs::path& relative, std::string_view bytes) const {
  std::ofstream out(root_ / relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, std::string> FolderFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), dir, ec);
    if (it->is_directory(ec)) {
      files[rel.string() + "/"] = "";
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    files[rel.string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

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

util::Status ChangedOutside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                            const Ranges& allowed) {
  if (before == after) return {};
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    bool inside = false;
    for (const auto& [begin, end] : allowed) inside = inside || (i >= begin && i < end);
    if (inside) continue;
    char at[64];
    std::snprintf(at, sizeof at, "host byte %04zXh changed (%02X -> %02X)", i, before[i], after[i]);
    return util::Status::Error(at);
  }
  return {};
}

// ---- The host ------------------------------------------------------------------

FuzzHost::FuzzHost(std::string_view workDirectory) : machine_(std::make_unique<pc98::Machine>()) {
  machine_->files().MapDrive(0, Scratch::Get().root());
  seg_ = machine_->dosMemory().Allocate(state::HostSegment::kParagraphs, 0x0008);
  const pc98::FarPtr service{seg_, kServiceOffset}, exitEntry{seg_, kExitOffset};
  machine_->farCalls().Register(service, "fuzz HostService", [](pc98::Machine&, pc98::FarPtr) {});
  machine_->farCalls().Register(exitEntry, "fuzz exit", [](pc98::Machine&, pc98::FarPtr) {});
  state::HostSegment segment(machine_->memory(), seg_);
  segment.FillDefaults();
  segment.SetRunFields({false, std::string(workDirectory), service, exitEntry});
}

addinrt::HostArea FuzzHost::area() const {
  addinrt::HostArea a;
  a.SetSegment(seg_);
  return a;
}

std::vector<uint8_t> FuzzHost::SegmentBytes() const {
  return state::HostSegment(machine_->memory(), seg_).Image();
}

std::string FuzzHost::Arena() const {
  std::ostringstream s;
  for (const pc98::McbInfo& b : machine_->dosMemory().Walk()) {
    s << b.mcbSeg << ' ' << b.kind << ' ' << b.owner << ' ' << b.paragraphs << ' ' << b.name << '\n';
  }
  return s.str();
}

std::vector<uint8_t> FuzzHost::TextMemory() const {
  const pc98::ScreenGeometry& g = machine_->screen();
  const size_t n = static_cast<size_t>(g.columns) * g.lines * 2;
  std::vector<uint8_t> bytes(2 * n);
  machine_->memory().Read({g.charSeg, 0}, bytes.data(), n);
  machine_->memory().Read({g.attrSeg, 0}, bytes.data() + n, n);
  return bytes;
}

util::Status FuzzHost::RunAddIn(const std::function<void(addinrt::Runtime&)>& body,
                                const std::string& keys, int keyLimit) {
  struct Seen {
    bool linked = false;
    int windowsLeft = 0;
    bool screenRestored = true;
  } seen;
  class AddIn : public pc98::Program {
   public:
    AddIn(FuzzHost& host, const std::function<void(addinrt::Runtime&)>& body, Seen& seen)
        : host_(host), body_(body), seen_(seen) {}
    int Main(pc98::Machine& m, const std::vector<std::string>& args) override {
      addinrt::Runtime rt(m);
      seen_.linked = rt.HostHandshake(args);
      if (!seen_.linked) return 0;
      const std::vector<uint8_t> screen = host_.TextMemory();
      body_(rt);
      seen_.windowsLeft = rt.windows().depth();
      seen_.screenRestored = host_.TextMemory() == screen;
      return 0;
    }

   private:
    FuzzHost& host_;
    const std::function<void(addinrt::Runtime&)>& body_;
    Seen& seen_;
  };
  const std::string name = kAddInName + std::to_string(++runs_);
  machine_->processes().Register(name, kAddInParagraphs,
                                 [this, &body, &seen] { return std::make_unique<AddIn>(*this, body, seen); });
  const std::string arena = Arena();
  EndlessKeys input(keys, keyLimit);
  machine_->SetInputSource(&input);
  const pc98::ExecResult r = machine_->processes().Exec(name, " 8 " + std::to_string(seg_));
  machine_->SetInputSource(nullptr);
  machine_->keyboard().Flush();

  using util::Status;
  if (r.faulted) {
    return Status::Error(r.faultKind == pc98::FaultKind::kInputExhausted ? "hangs: " + r.fault
                                                                         : "machine fault: " + r.fault);
  }
  if (r.dosError != 0) {
    return Status::Error("cannot start the add-in (DOS error " + std::to_string(r.dosError) + ")");
  }
  if (!seen.linked) return Status::Error("the handshake failed");
  if (r.exitCode != 0) return Status::Error("ended with the run-time error stop " + std::to_string(r.exitCode));
  if (seen.windowsLeft != 0) return Status::Error(std::to_string(seen.windowsLeft) + " windows left open");
  if (!seen.screenRestored) return Status::Error("the screen was not restored");
  if (Arena() != arena) return Status::Error("the arena changed:\n" + arena + "->\n" + Arena());
  return {};
}

}  // namespace fuzz
