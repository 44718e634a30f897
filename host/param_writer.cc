#include "host/param_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "addinrt/file_names.h"
#include "host/dos_error_text.h"
#include "host/param_layout.h"
#include "host/write_faults.h"
#include "param_format/embedded_name.h"
#include "param_format/end_marker.h"
#include "param_format/header_line.h"
#include "pc98/dos_files.h"
#include "pc98/sjis.h"
#include "util/escape_text.h"
#include "util/safe_file.h"
#include "util/shift_jis.h"
#include "util/utf8.h"
#include "util/whole_file.h"

namespace host {
namespace {

namespace fs = std::filesystem;
constexpr char kCtrlZ = 0x1A;

util::Status Unwritable(const LayoutItem& item, std::string_view why) {
  return util::Status::Error(ItemName(item) + " " + std::string(why));
}

// The shortest text that reads back to the same double.
void AppendReal(std::string& out, double v) {
  char buf[32];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Appends one item's text; `last` is the last text of its line that is
// written. In place: a save writes some two thousand of them.
util::Status AppendItem(std::string& out, const addinrt::MemoryView& rec, const LayoutItem& item, bool last, bool dpm) {
  char buf[32];
  switch (item.kind) {
    case ItemKind::kWord: out.append(buf, std::to_chars(buf, buf + sizeof buf, rec.I16(item.offset)).ptr); break;
    case ItemKind::kByte: out.append(buf, std::to_chars(buf, buf + sizeof buf, rec.U8(item.offset)).ptr); break;
    case ItemKind::kLong: out.append(buf, std::to_chars(buf, buf + sizeof buf, rec.I32(item.offset)).ptr); break;
    case ItemKind::kReal: {
      const double v = rec.Real(item.offset);
      if (!std::isfinite(v)) return Unwritable(item, "is not a finite number; a parameter file holds none");
      AppendReal(out, v);
      break;
    }
    case ItemKind::kText: {
      const size_t from = out.size();
      rec.AppendText(item.offset, item.width, out);
      // A DPM carries its files by name; the reader puts them in its work
      // directory.
      if (dpm && item.table == TableId::kDataEntry && item.offset == addinrt::DataFileEntryView::kPath) {
        const std::string name = addinrt::NameWithoutDirectory(out.substr(from));
        out.replace(from, std::string::npos, name);
      }
      if (out.find_first_of(std::string_view("\r\x1A", 2), from) != std::string::npos) {
        return Unwritable(item, "holds a CR or a ^Z, which end a text in a parameter file");
      }
      if (!last) out.resize(from + static_cast<size_t>(item.width), ' ');
      break;
    }
  }
  return {};
}

util::Status AppendLine(std::string& out, const param_format::HostTables& h, const LayoutLine& line, bool dpm) {
  // Texts: the empty ones at the end are left out, the last one kept is
  // written as it stands.
  size_t end = line.size();
  if (!line.empty() && line.front().kind == ItemKind::kText) {
    while (end > 0 && ItemRecord(h, line[end - 1].table, line[end - 1].record).U8(line[end - 1].offset) == 0) {
      --end;
    }
  }
  // The items of a line mostly share their record: it is found once.
  addinrt::MemoryView rec = end > 0 ? ItemRecord(h, line[0].table, line[0].record) : h.block2;
  for (size_t i = 0; i < end; ++i) {
    const LayoutItem& item = line[i];
    if (i > 0 && (item.table != line[i - 1].table || item.record != line[i - 1].record)) {
      rec = ItemRecord(h, item.table, item.record);
    }
    if (i > 0 && item.kind != ItemKind::kText) out += ' ';
    if (util::Status s = AppendItem(out, rec, item, i + 1 == end, dpm); !s.ok()) return s;
  }
  out += "\r\n";
  return {};
}

// The bytes of a data file a DPM carries (`host`, DOS path `path`), up to
// kCarriedFileLimit: "the data file A:\BIG.DAT is longer than 64 MiB".
util::Result<std::string> ReadCarriedFile(const fs::path& host, const std::string& path) {
  struct Descriptor {
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(host.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return util::Status::Error("cannot read " + path + " (" + DosErrorText(pc98::kIoDiskRead) + ")");
  return util::ReadBoundedInput(file.fd, kCarriedFileLimit, "the data file " + path);
}

// The carried files of a DPM, each once, in the order of the table.
util::Result<std::string> CarriedFiles(pc98::Machine& machine, const param_format::HostTables& h) {
  pc98::DosFiles& files = machine.files();
  std::string out;
  std::map<std::string, std::string> carried;  // name -> full path
  const int count = std::clamp<int>(h.dataFiles.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  for (int k = 1; k <= count; ++k) {
    const std::string path = files.FullPath(h.dataFiles.entry(k).path());
    const std::string name = addinrt::NameWithoutDirectory(path);
    // The reader takes the name up to the first "]" and refuses one that
    // leads out of its work directory.
    if (name.empty() || name.find(']') != std::string::npos || !param_format::IsPlainFileName(name)) {
      return util::Status::Error(path + ": a DPM cannot carry a file of that name");
    }
    const auto [at, fresh] = carried.emplace(name, path);
    if (!fresh) {
      if (at->second == path) continue;
      return util::Status::Error(path + " and " + at->second + " have one name; a DPM carries a file by its name");
    }
    fs::path host;
    if (const int error = files.PrepareOpen(path, false, host); error != 0) {
      return util::Status::Error("cannot read " + path + " (" + DosErrorText(error) + ")");
    }
    util::Result<std::string> bytes = ReadCarriedFile(host, path);
    if (!bytes) return bytes.status();
    uint16_t date = 0, time = 0;
    files.GetFileTime(path, date, time);
    util::Result<std::string> file = CarriedFile(name, StampText(date, time), *bytes);
    if (!file) return file.status().Context(path);
    out += *file;
  }
  return out;
}

}  // namespace

std::string RealText(double v) {
  std::string s;
  AppendReal(s, v);
  return s;
}

util::Result<std::string> HeaderLine(const addinrt::HostInfoView& info, bool dpm) {
  const std::string header = info.signature() + "ver. 5.3  " + (dpm ? info.dpmTag() : info.prmTag());
  if (header.find_first_of(std::string_view("\r\x1A", 2)) != std::string::npos) {
    return util::Status::Error(std::string("hostInfo.signature or hostInfo.") + (dpm ? "dpmTag" : "prmTag") +
                               " holds a CR or a ^Z, which end the header line");
  }
  const int want = dpm ? param_format::kDpm53 : param_format::kPrm53;
  if (param_format::MatchVersion5x(header, info.signature(), info.prmTag(), info.dpmTag()) != want) {
    return util::Status::Error("hostInfo.dpmTag is hostInfo.prmTag (\"" + util::SpelledForTerminal(info.prmTag()) +
                               "\"): the DPM would read back as a PRM and give back none of its files");
  }
  return header;
}

util::Result<std::string> SettingsText(const param_format::HostTables& h, bool dpm) {
  util::Result<std::string> header = HeaderLine(h.info, dpm);
  if (!header) return header.status();
  std::string out;
  out.reserve(16384);
  out += *header + "\r\n";
  const int count = std::clamp<int>(h.dataFiles.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  out += std::to_string(count) + "\r\n";
  for (const LayoutLine& line : FileLines(count)) {
    if (util::Status s = AppendLine(out, h, line, dpm); !s.ok()) return s;
  }
  return out;
}

std::string StampText(uint16_t date, uint16_t time) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 1980 + (date >> 9), (date >> 5) & 15, date & 31,
                time >> 11, (time >> 5) & 63, (time & 31) * 2);
  return buf;
}

util::Result<std::string> CarriedFile(std::string_view name, std::string_view stamp, std::string_view bytes) {
  if (bytes.find(kCtrlZ) != std::string_view::npos) {
    return util::Status::Error("holds a ^Z byte, which ends a DPM; it cannot be carried");
  }
  std::string out = "[" + std::string(name) + "] " + std::string(stamp) + "\r\n";
  const size_t from = out.size();
  out += bytes;
  out += param_format::kEndMarker;
  // The reader stops at the first marker: it must be the one added.
  if (out.find(param_format::kEndMarker, from) != out.size() - param_format::kEndMarker.size()) {
    return util::Status::Error("holds the line [EOF], which ends a file in a DPM; it cannot be carried");
  }
  return out;
}

ParamFileKind ParamFileKindOf(std::string_view dosPath) {
  if (dosPath.size() < 4) return ParamFileKind::kNone;
  std::string ext(dosPath.substr(dosPath.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext == ".PRM") return ParamFileKind::kPrm;
  if (ext == ".DPM") return ParamFileKind::kDpm;
  return ParamFileKind::kNone;
}

util::Result<ParamTarget> ParamTargetOf(const pc98::DosFiles& files, std::string_view dosPath) {
  // The last component as typed, and the folder before it.
  size_t cut = 0;
  for (size_t i = 0; i < dosPath.size(); i += util::Cp932CharLength(dosPath, i)) {
    if (dosPath[i] == '\\' || dosPath[i] == '/' || dosPath[i] == ':') cut = i + 1;
  }
  const std::string name = pc98::UpperAsciiPairwise(dosPath.substr(cut));
  const ParamFileKind kind = ParamFileKindOf(name);
  const std::string ext = kind == ParamFileKind::kDpm ? ".DPM" : ".PRM";
  if (kind == ParamFileKind::kNone) {
    return util::Status::Error("a parameter file ends in .PRM or .DPM, not \"" + pc98::SjisToUtf8(dosPath) + "\"");
  }
  const std::string full = files.FullPath(dosPath);
  const std::string folder = files.FullPath(dosPath.substr(0, cut));
  // Past DOS's 79 bytes the path is cut, into another file's name.
  if (full != folder + name) {
    return util::Status::Error("\"" + pc98::SjisToUtf8(dosPath) + "\" is longer than the " +
                               std::to_string(pc98::kMaxPath) + " bytes of a DOS path: DOS would write " +
                               pc98::SjisToUtf8(full));
  }
  // An 8.3 name takes its extension after the first dot.
  const std::string dosName = pc98::Dos83(name);
  if (!dosName.ends_with(ext)) {
    return util::Status::Error("DOS would write \"" + pc98::SjisToUtf8(name) + "\" as " +
                               pc98::SjisToUtf8(folder + dosName) + ": not a " + ext + " file");
  }
  return ParamTarget{folder + dosName, kind == ParamFileKind::kDpm};
}

util::Status SaveParamFile(pc98::Machine& machine, const param_format::HostTables& h, std::string_view dosPath) {
  pc98::DosFiles& files = machine.files();
  util::Result<ParamTarget> target = ParamTargetOf(files, dosPath);
  if (!target) return target.status();
  const std::string& full = target->path;
  pc98::FindState found;
  pc98::FindEntry entry;
  if (files.FindFirst(full, pc98::kAttrReadOnly | pc98::kAttrArchive, found, entry) == 0 &&
      (entry.attr & pc98::kAttrReadOnly) != 0) {
    return util::Status::Error("cannot write " + full + " (it is read-only)");
  }
  fs::path host;
  if (const int error = files.PrepareOpen(full, true, host); error != 0) {
    return util::Status::Error("cannot write " + full + " (" + DosErrorText(error) + ")");
  }

  util::Result<std::string> text = SettingsText(h, target->dpm);
  if (!text) return text.status().Context("cannot save " + full);
  if (target->dpm) {
    util::Result<std::string> carried = CarriedFiles(machine, h);
    if (!carried) return carried.status().Context("cannot save " + full);
    *text += *carried;
  }
  // Hidden beside the target while it is written, so no file list shows it.
  return util::WriteFileSafely(host, *text, DiskFaults(files.faults())).Context("cannot write " + full);
}

param_format::HostTables TablesOf(const state::HostSegment& segment) {
  addinrt::HostArea area;
  area.SetSegment(segment.segment());
  return param_format::HostTables::In(segment.memory(), area);
}

}  // namespace host
