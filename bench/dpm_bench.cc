// A DPM carrying one 64 MiB file, loaded and extracted, beside copying the
// same 64 MiB with a 64 KiB buffer.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "addinrt/host_area.h"
#include "bench/scratch_dir.h"
#include "pc98/dos_files.h"
#include "pc98/machine.h"
#include "prmconv/load_context.h"
#include "prmconv/load_version5x.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kCarried = size_t{64} << 20;
constexpr uint16_t kHostSegment = 0x4000;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// BIG.DPM: the settings of the bundled 5.3 sample, then BIG.DAT, 64 MiB of
// data lines, with its end marker. BIG.DAT alone is the peer's source.
const bench::ScratchDir& DpmDir() {
  static const bench::ScratchDir dir("dpm");
  static const bool written = [] {
    const std::string sample = Slurp(fs::path(KX_SOURCE_DIR) / "samples" / "SAMPLE53.DPM");
    const std::string settings = sample.substr(0, sample.find("\r\n[") + 2);
    std::string content;
    content.reserve(kCarried);
    char line[64];
    for (int i = 0; content.size() < kCarried; ++i) {
      const int n = std::snprintf(line, sizeof line, "%10.4f %12.6f\r\n", i * 0.001, (i % 1000) * 0.5 - 250.0);
      content.append(line, n);
    }
    content.resize(kCarried - 2);
    content += "\r\n";
    std::ofstream(dir / "BIG.DAT", std::ios::binary) << content;
    std::ofstream(dir / "BIG.DPM", std::ios::binary) << settings << "[BIG.DAT] 1995-06-01 12:00:00\r\n"
                                                     << content << "\r\n[EOF]\r\n";
    fs::create_directories(dir / "WORK");
    fs::create_directories(dir / "COPY");
    return true;
  }();
  (void)written;
  return dir;
}

// The add-in's dialogs answered without a screen: overwrite, yes.
class QuietFrame : public prmconv::Frame {
 public:
  explicit QuietFrame(pc98::Machine& m) : machine_(m) {}
  bool CheckFileExists(std::string_view path, bool) override {
    pc98::FindState state;
    pc98::FindEntry entry;
    return machine_.files().FindFirst(path, pc98::kAttrReadOnly | pc98::kAttrArchive, state, entry) == 0;
  }
  uint8_t ConfirmYesNo(int, int, std::string_view) override { return 'Y'; }
  void ShowError(std::string_view) override { ++errors; }
  void ReportIOError() override {
    if (machine_.ioStatus().Take() != 0) ++errors;
  }
  int errors = 0;

 private:
  pc98::Machine& machine_;
};

void DpmOurs(benchmark::State& state) {
  const bench::ScratchDir& dir = DpmDir();
  pc98::Machine machine;
  machine.files().MapDrive(0, dir.path());
  addinrt::HostArea area;
  area.SetSegment(kHostSegment);
  param_format::HostTables host = param_format::HostTables::In(machine.memory(), area);
  host.info.set_signature(" Kurvex ");
  host.info.set_prmTag("PRM file");
  host.info.set_dpmTag("DPM file");
  host.info.set_workDirectory("A:\\WORK\\");
  QuietFrame frame(machine);
  prmconv::LoadContext ctx{machine, host, frame};
  bool loaded = false;
  for (auto _ : state) loaded = prmconv::LoadVersion5x(ctx, "A:\\BIG.DPM");
  if (!loaded || frame.errors != 0 || fs::file_size(dir / "WORK" / "BIG.DAT") != fs::file_size(dir / "BIG.DAT"))
    state.SkipWithError("the carried file was not extracted whole");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kCarried));
}
BENCHMARK(DpmOurs)->Name("dpm/ours")->Unit(benchmark::kMillisecond);

void DpmPeer(benchmark::State& state) {
  const bench::ScratchDir& dir = DpmDir();
  const std::string from = (dir / "BIG.DAT").string();
  const std::string to = (dir / "COPY" / "BIG.DAT").string();
  std::vector<char> buf(64 * 1024);
  for (auto _ : state) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ssize_t n;
    while ((n = ::read(in, buf.data(), buf.size())) > 0) {
      if (::write(out, buf.data(), n) != n) state.SkipWithError("write failed");
    }
    ::close(out);
    ::close(in);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kCarried));
}
BENCHMARK(DpmPeer)->Name("dpm/peer")->Unit(benchmark::kMillisecond);

}  // namespace
