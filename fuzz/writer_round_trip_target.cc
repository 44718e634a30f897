// The host's parameter-file writer against PRMCONV's reader: host tables
// made of the input are saved as a PRM and a DPM, each loaded back through
// the add-in's reader into a host whose tables were all changed, and every
// field the format carries must come back, a DPM's files with their bytes
// and stamps. The writer may refuse tables it cannot write; a file it
// wrote that reads back otherwise is a finding, and so is a work file left
// beside it.

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "addinrt/data_file_table.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_targets.h"
#include "host/param_layout.h"
#include "host/param_writer.h"
#include "prmconv/load_version5x.h"
#include "prmconv/runtime_frame.h"

namespace fuzz {

namespace {

using addinrt::HostPointer;
using host::ItemKind;
using host::LayoutItem;
using host::LayoutLine;

constexpr const char* kWork = "A:\\WORK\\";
constexpr int kDataFiles = 7;   // D0.DAT .. D6.DAT
constexpr size_t kMaxData = 600;

// The input read as the values it stands for; past its end, zeros.
class Bytes {
 public:
  explicit Bytes(Input input) : input_(input) {}
  uint8_t Byte() { return at_ < input_.size() ? input_[at_++] : 0; }
  uint64_t Number(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
    return v;
  }
  std::string Text(size_t n) {
    std::string s;
    while (s.size() < n) s += static_cast<char>(Byte());
    return s;
  }

 private:
  Input input_;
  size_t at_ = 0;
};

// The tables the writer saves, from the input: a flags byte, the data
// files' count and files, then every carried field in file order. Texts
// avoid CR and ^Z (which no text can hold) and reals are finite, unless
// the flags ask for such a value, for the writer to refuse.
Files FillTables(Bytes& in, const prmconv::HostTables& h) {
  const uint8_t flags = in.Byte();
  const bool badValues = (flags & 1) != 0;
  if (flags & 2) h.info.set_prmTag(in.Text(in.Byte() % 9));
  if (flags & 4) h.info.set_dpmTag(in.Text(in.Byte() % 9));
  const int count = in.Byte() % (addinrt::DataFileTableView::kMaxFiles + 1);
  Files files{{"WORK/", ""}};
  for (int k = 0; k < kDataFiles; ++k) {
    std::string bytes = in.Text(in.Number(2) % kMaxData);
    if (!badValues) std::replace(bytes.begin(), bytes.end(), '\x1A', ' ');
    files["D" + std::to_string(k) + ".DAT"] = bytes;
  }
  h.dataFiles.set_count(static_cast<int16_t>(count));
  for (const LayoutLine& line : host::FileLines(count)) {
    for (const LayoutItem& item : line) {
      const addinrt::MemoryView rec = host::ItemRecord(h, item.table, item.record);
      switch (item.kind) {
        case ItemKind::kWord: rec.SetU16(item.offset, static_cast<uint16_t>(in.Number(2))); break;
        case ItemKind::kByte: rec.SetU8(item.offset, in.Byte()); break;
        case ItemKind::kLong: rec.SetI32(item.offset, static_cast<int32_t>(in.Number(4))); break;
        case ItemKind::kReal: {
          double v = std::bit_cast<double>(in.Number(8));
          if (!std::isfinite(v) && !badValues) v = static_cast<double>(std::bit_cast<int64_t>(v));
          rec.SetReal(item.offset, v);
          break;
        }
        case ItemKind::kText: {
          std::string s = in.Text(in.Byte() % (item.width + 1));
          if (!badValues) {
            for (char& c : s) c = c == '\r' || c == '\x1A' ? ' ' : c;
          }
          rec.SetText(item.offset, item.width, s);
          break;
        }
      }
    }
  }
  // A PRM names files that are there; entries may share one.
  for (int k = 1; k <= count; ++k) {
    h.dataFiles.entry(k).set_path("A:\\D" + std::to_string(in.Byte() % kDataFiles) + ".DAT");
  }
  return files;
}

// The ranges of the host's segment a parameter file fills.
Ranges Filled() {
  return {TableRange(HostPointer::kHostBlock2),
          {TableRange(HostPointer::kDataFileTable).first, TableRange(HostPointer::kHostTable15).second}};
}

// The tables as they were saved, in memory of their own.
prmconv::HostTables SavedTables(std::span<const uint8_t> segment) {
  static pc98::Memory memory;
  constexpr uint16_t kSeg = 0x1000;
  memory.Write({kSeg, 0}, segment.data(), segment.size());
  addinrt::HostArea area;
  area.SetSegment(kSeg);
  return prmconv::HostTables::In(memory, area);
}

// Loads `path` into the host, every filled byte changed first so that a
// field the reader leaves out shows.
util::Status LoadBack(FuzzHost& host, const std::vector<uint8_t>& saved, std::string_view path, bool dpm) {
  std::vector<uint8_t> changed = saved;
  for (const auto& [from, to] : Filled()) {
    for (uint32_t i = from; i < to; ++i) changed[i] = static_cast<uint8_t>(~changed[i]);
  }
  host.machine().memory().Write({host.segment(), 0}, changed.data(), changed.size());
  bool loaded = false;
  // Nothing to ask and nothing to report: any key waited for is a finding.
  const util::Status problem = host.RunAddIn(
      [&](addinrt::Runtime& rt) {
        prmconv::RuntimeFrame frame(rt);
        const prmconv::LoadContext ctx{rt.machine(), prmconv::HostTables::In(rt.memory(), rt.link().hostArea()),
                                       frame};
        loaded = prmconv::LoadVersion5x(ctx, path);
      },
      "", 0);
  if (!problem.ok()) return problem.Context("PRMCONV waited for a key (a question or an error box)");
  if (!loaded) return util::Status::Error("PRMCONV does not know the file's header");
  const prmconv::HostTables back = prmconv::HostTables::In(host.machine().memory(), host.area());
  if (util::Status same = host::SameCarriedFields(SavedTables(saved), back, dpm, kWork); !same.ok()) return same;
  return ChangedOutside(changed, host.Segment(), Filled()).Context("outside the tables a parameter file fills");
}

// A DPM's files, extracted into the work directory: the bytes and stamps
// of the files saved.
util::Status SameFiles(pc98::Machine& machine, const prmconv::HostTables& saved, const Files& before,
                       const Files& after) {
  const int count = saved.dataFiles.count();
  for (int k = 1; k <= count; ++k) {
    const std::string name = saved.dataFiles.entry(k).path().substr(3);
    const auto there = after.find("WORK/" + name);
    if (there == after.end()) return util::Status::Error(name + " was not extracted");
    if (there->second != before.at(name)) return util::Status::Error(name + " was extracted with other bytes");
    uint16_t date = 0, time = 0, date2 = 0, time2 = 0;
    machine.files().GetFileTime("A:\\" + name, date, time);
    machine.files().GetFileTime(kWork + name, date2, time2);
    if (date != date2 || time != time2) return util::Status::Error(name + " was extracted with another stamp");
  }
  return {};
}

}  // namespace

util::Status WriterRoundTripTarget(Input input) {
  Scratch& scratch = Scratch::Get();
  FuzzHost& host = FuzzHost::Fresh(kWork);
  pc98::Machine& machine = host.machine();
  Bytes in(input);
  const Files files = FillTables(in, prmconv::HostTables::In(machine.memory(), host.area()));
  scratch.Put(files);
  const std::vector<uint8_t> saved(host.Segment().begin(), host.Segment().end());
  const prmconv::HostTables tables = SavedTables(saved);

  for (const char* path : {"A:\\OUT.PRM", "A:\\OUT.DPM"}) {
    const bool dpm = std::string_view(path).ends_with("DPM");
    if (!host::SaveParamFile(machine, tables, path).ok()) continue;  // a refusal is the writer's right
    if (util::Status back = LoadBack(host, saved, path, dpm); !back.ok()) return back.Context(path);
    const Files& now = scratch.Look();
    for (const auto& [name, bytes] : now) {
      if (name.find("/.") != std::string::npos || name[0] == '.') return util::Status::Error(name + " was left");
    }
    if (dpm) {
      if (util::Status same = SameFiles(machine, tables, files, now); !same.ok()) return same.Context(path);
    }
  }
  return {};
}

}  // namespace fuzz
