// The host's parameter-file writer against PRMCONV's reader: host tables
// made of the input are saved as a PRM or a DPM, loaded back through the
// add-in's reader into a host whose tables were all changed, and every
// field the format carries must come back, a DPM's files with their bytes
// and stamps. The writer may refuse tables it cannot write; a file it
// wrote that reads back otherwise is a finding, and so is a work file left
// beside it.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "addinrt/data_file_table.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_targets.h"
#include "host/param_layout.h"
#include "host/param_writer.h"
#include "pc98/dos_files.h"
#include "prmconv/load_version5x.h"
#include "prmconv/runtime_frame.h"
#include "util/folder_entries.h"
#include "util/whole_file.h"

namespace fuzz {

namespace {

using addinrt::HostPointer;
using host::ItemKind;
using host::LayoutItem;
using host::LayoutLine;
namespace fs = std::filesystem;

constexpr const char* kWork = "A:\\WORK\\";
// The data files an entry may name; the last only when the input asks for
// values the writer must refuse (a DPM cannot carry a ^Z or an end marker).
constexpr std::string_view kDataFiles[] = {
    "",
    "1 2\r\n3 4\r\n",
    "1 2\r\n3 4",
    "[EOF]\r\n1 2\r\n",
    "x [EOF]\r\n\r\n\r\n",
    "\x82\xa0 1\r2\n3\r\n",
    "1\r\n[EOF]\r\n2\x1a",
};
constexpr int kPlainFiles = 6;

// The same every input, so that only the folders the saves and loads
// write in change (a folder changed just now is read again at each look).
const Files& FixedFiles() {
  static const Files files = [] {
    Files f{{"OUT/", ""}, {"WORK/", ""}};
    for (int k = 0; k <= kPlainFiles; ++k) f["D" + std::to_string(k) + ".DAT"] = std::string(kDataFiles[k]);
    return f;
  }();
  return files;
}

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
  // Into `s`, whose room serves the next text.
  void Text(size_t n, std::string& s) {
    s.assign(n, '\0');  // past the end, zeros
    const size_t have = std::min(n, input_.size() - at_);
    std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(at_), have, s.begin());
    at_ += have;
  }
  std::string Text(size_t n) {
    std::string s;
    Text(n, s);
    return s;
  }

 private:
  Input input_;
  size_t at_ = 0;
};

// The tables the writer saves, from the input: a flags byte, the tags it
// asks for, the data files' count, then every carried field in file order
// and the file each entry names. Texts avoid CR and ^Z (which no text can
// hold) and reals are finite, unless the flags ask for such a value, for
// the writer to refuse.
void FillTables(Bytes& in, const param_format::HostTables& h) {
  const uint8_t flags = in.Byte();
  const bool badValues = (flags & 1) != 0;
  if (flags & 2) h.info.set_prmTag(in.Text(in.Byte() % 9));
  if (flags & 4) h.info.set_dpmTag(in.Text(in.Byte() % 9));
  const int count = in.Byte() % (addinrt::DataFileTableView::kMaxFiles + 1);
  std::string s;  // each text in turn
  s.reserve(256);
  h.dataFiles.set_count(static_cast<int16_t>(count));
  for (const LayoutLine& line : host::FileLines(count)) {
    // The items of a line mostly share their record.
    std::optional<addinrt::MemoryView> rec;
    host::TableId table{};
    int record = 0;
    for (const LayoutItem& item : line) {
      if (!rec || item.table != table || item.record != record) {
        rec = host::ItemRecord(h, item.table, item.record);
        table = item.table;
        record = item.record;
      }
      switch (item.kind) {
        case ItemKind::kWord: rec->SetU16(item.offset, static_cast<uint16_t>(in.Number(2))); break;
        case ItemKind::kByte: rec->SetU8(item.offset, in.Byte()); break;
        case ItemKind::kLong: rec->SetI32(item.offset, static_cast<int32_t>(in.Number(4))); break;
        case ItemKind::kReal: {
          // Most reals short, as in a user's file; one in four any 8 bytes.
          const uint8_t form = in.Byte();
          double v = form < 0x40
                         ? std::bit_cast<double>(in.Number(8))
                         : static_cast<double>(static_cast<int16_t>(in.Number(2))) / (form & 15 ? form & 15 : 1);
          if (!std::isfinite(v) && !badValues) v = static_cast<double>(std::bit_cast<int64_t>(v));
          rec->SetReal(item.offset, v);
          break;
        }
        case ItemKind::kText: {
          // Most texts short; one in four of any length the field holds.
          const uint8_t form = in.Byte();
          in.Text(form < 0x40 ? in.Byte() % (item.width + 1) : form % std::min(item.width + 1, 9), s);
          if (!badValues) {
            for (char& c : s) c = c == '\r' || c == '\x1A' ? ' ' : c;
          }
          rec->SetText(item.offset, item.width, s);
          break;
        }
      }
    }
  }
  // A PRM names files that are there; entries may share one.
  for (int k = 1; k <= count; ++k) {
    const int file = in.Byte() % (badValues ? kPlainFiles + 1 : kPlainFiles);
    h.dataFiles.entry(k).set_path("A:\\D" + std::to_string(file) + ".DAT");
  }
}

// The ranges of the host's segment a parameter file fills.
Ranges Filled() {
  return {TableRange(HostPointer::kHostBlock2),
          {TableRange(HostPointer::kDataFileTable).first, TableRange(HostPointer::kHostTable15).second}};
}

// The tables as they were saved, in memory of their own (one for every
// input: it is a megabyte).
param_format::HostTables SavedTables(std::span<const uint8_t> segment) {
  static pc98::Memory memory;
  constexpr uint16_t kSeg = 0x1000;
  memory.Write({kSeg, 0}, segment.data(), segment.size());
  addinrt::HostArea area;
  area.SetSegment(kSeg);
  return param_format::HostTables::In(memory, area);
}

// `bytes` with every byte of [from, to) inverted, eight at a time.
void Invert(std::vector<uint8_t>& bytes, uint32_t from, uint32_t to) {
  uint32_t i = from;
  for (; i + 8 <= to; i += 8) {
    uint64_t word;
    std::memcpy(&word, &bytes[i], 8);
    word = ~word;
    std::memcpy(&bytes[i], &word, 8);
  }
  for (; i < to; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
}

// Loads `path` into the host, every filled byte changed first so that a
// field the reader leaves out shows; `tables` are the tables saved.
util::Status LoadBack(FuzzHost& host, const std::vector<uint8_t>& saved, const param_format::HostTables& tables,
                      std::string_view path, bool dpm) {
  // Kept from input to input: a new 64 KiB block each time is fresh
  // memory under the sanitizer's quarantine, a page fault a page.
  static std::vector<uint8_t> changed;
  changed = saved;
  for (const auto& [from, to] : Filled()) Invert(changed, from, to);
  host.machine().memory().Write({host.segment(), 0}, changed.data(), changed.size());
  bool loaded = false;
  // Nothing to ask and nothing to report: any key waited for is a finding.
  const util::Status problem = host.RunAddIn(
      [&](addinrt::Runtime& rt) {
        prmconv::RuntimeFrame frame(rt);
        const prmconv::LoadContext ctx{rt.machine(), param_format::HostTables::In(rt.memory(), rt.link().hostArea()),
                                       frame};
        loaded = prmconv::LoadVersion5x(ctx, path);
      },
      "", 0);
  if (!problem.ok()) return problem.Context("PRMCONV waited for a key (a question or an error box)");
  if (!loaded) return util::Status::Error("PRMCONV does not know the file's header");
  const param_format::HostTables back = param_format::HostTables::In(host.machine().memory(), host.area());
  if (util::Status same = host::SameCarriedFields(tables, back, dpm, kWork); !same.ok()) return same;
  return ChangedOutside(changed, host.Segment(), Filled()).Context("outside the tables a parameter file fills");
}

// A DPM's files, extracted into the work directory: the bytes and stamps
// (as DOS gives them) of the files saved, each file once.
util::Status SameFiles(const param_format::HostTables& saved) {
  const fs::path root = Scratch::Get().root(), work = root / "WORK";
  bool checked[kPlainFiles + 1] = {};
  const int count = saved.dataFiles.count();
  for (int k = 1; k <= count; ++k) {
    const std::string name = saved.dataFiles.entry(k).path().substr(3);
    const int file = name[1] - '0';
    if (checked[file]) continue;
    checked[file] = true;
    const std::optional<std::string> bytes = util::ReadWholeFile(work / name);
    if (!bytes) return util::Status::Error(name + " was not extracted");
    if (*bytes != kDataFiles[file]) return util::Status::Error(name + " was extracted with other bytes");
    uint16_t date = 0, time = 0, date2 = 0, time2 = 0;
    pc98::HostFileTime(root / name, date, time);
    pc98::HostFileTime(work / name, date2, time2);
    if (date != date2 || time != time2) return util::Status::Error(name + " was extracted with another stamp");
  }
  return {};
}

// Empties the folders the saves and loads write in, which the next input
// need not look at; names a work file the writer left there (they begin
// with ".").
util::Status EmptyMadeFolders() {
  static const fs::path root = Scratch::Get().root(), made[] = {root / "OUT", root / "WORK"};
  util::Status left;
  for (const fs::path& dir : made) {
    util::FolderEntries entries(dir);
    std::string_view name;
    unsigned char type;
    while (entries.Next(name, type)) {
      const std::string file(name);
      if (name[0] == '.' && left.ok()) left = util::Status::Error(file + " was left");
      if (::unlinkat(entries.fd(), file.c_str(), 0) != 0 && errno == EISDIR) {
        ::unlinkat(entries.fd(), file.c_str(), AT_REMOVEDIR);
      }
    }
  }
  return left;
}

}  // namespace

util::Status WriterRoundTripTarget(Input input) {
  Scratch::Get().Put(FixedFiles());
  FuzzHost& host = FuzzHost::Fresh(kWork);
  pc98::Machine& machine = host.machine();
  Bytes in(input);
  const bool dpm = (in.Byte() & 1) != 0;
  FillTables(in, param_format::HostTables::In(machine.memory(), host.area()));
  static std::vector<uint8_t> saved;  // kept, as `changed` is
  saved.assign(host.Segment().begin(), host.Segment().end());
  const param_format::HostTables tables = SavedTables(saved);

  const char* path = dpm ? "A:\\OUT\\OUT.DPM" : "A:\\OUT\\OUT.PRM";
  util::Status found;
  const bool written = host::SaveParamFile(machine, tables, path).ok();  // a refusal is the writer's right
  if (written) {
    found = LoadBack(host, saved, tables, path, dpm);
    if (found.ok() && dpm) found = SameFiles(tables);
  }
  const util::Status left = EmptyMadeFolders();
  if (found.ok() && written) found = left;
  return found.Context(path);
}

}  // namespace fuzz
