#include "prmconv/embedded_files.h"

#include <optional>

#include "pc98/dos_files.h"
#include "prmconv/data_file_records.h"
#include "prmconv/embedded_name.h"
#include "prmconv/end_marker.h"
#include "prmconv/time_stamp.h"

namespace prmconv {
namespace {

constexpr char kCtrlZ = 0x1A;

struct EmbeddedHeader {
  std::string name;
  std::string stamp;
};

// "[NAME] stamp"; nullopt for any other line.
std::optional<EmbeddedHeader> ParseHeader(std::string_view line) {
  if (line.empty() || line[0] != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  EmbeddedHeader h;
  h.name = std::string(line.substr(1, close - 1));
  if (close + 2 <= line.size()) h.stamp = std::string(line.substr(close + 2));
  return h;
}

void SetStamp(pc98::Machine& machine, const std::string& target, const StampParts& p) {
  pc98::TextFile f(machine);
  f.Assign(target);
  f.Reset();
  f.SetFileTime(pc98::PackDosDate(p.year, p.month, p.day),
                pc98::PackDosTime(p.hour, p.minute, p.second));
  f.Close();
}

// Writes one carried file to `target`. False when the DPM could not be
// read on; its read error is then pending.
bool ExtractOne(const LoadContext& ctx, pc98::TextFile& in, const std::string& target,
                const std::optional<StampParts>& stamp) {
  pc98::IoStatus& io = ctx.machine.ioStatus();
  pc98::TextFile out(ctx.machine);
  out.Assign(target);
  out.Rewrite();
  int writeError = io.Take();
  const CopyEnd end = CopyToMarker(in, writeError ? nullptr : &out, io, writeError);
  const int readError = end == CopyEnd::kReadError ? io.Take() : 0;
  if (out.isOpen()) {
    out.Close();
    const int closeError = io.Take();
    if (writeError == 0) writeError = closeError;
  }
  if (readError != 0) {
    io.Set(readError);
    return false;
  }
  if (writeError == 0 && stamp) {
    SetStamp(ctx.machine, target, *stamp);
    writeError = io.Take();
  }
  io.Set(writeError);
  ctx.frame.ReportIOError();
  return true;
}

}  // namespace

std::string UnsafeNameMessage(std::string_view name) {
  return "Error: Unsafe file name (" + std::string(name) + ")";
}

CopyEnd CopyToMarker(pc98::TextFile& in, pc98::TextFile* out, pc98::IoStatus& io,
                     int& writeError) {
  EndMarker marker;
  auto emit = [&](std::string_view bytes) {
    if (out == nullptr) return;
    if (bytes.size() == 1) {
      out->WriteChar(bytes[0]);
    } else {
      out->Write(bytes);
    }
    if (io.pending() != 0) {
      writeError = io.Take();
      out = nullptr;
    }
  };
  for (;;) {
    const char c = in.ReadChar();
    if (io.pending() != 0) return CopyEnd::kReadError;
    if (c == kCtrlZ && in.Eof()) return CopyEnd::kEndOfFile;
    if (marker.Feed(c, emit)) return CopyEnd::kMarker;
  }
}

void ExtractEmbeddedFiles(const LoadContext& ctx, pc98::TextFile& dpm, bool stamped) {
  pc98::IoStatus& io = ctx.machine.ioStatus();
  const std::string workDirectory = ctx.host.info.workDirectory();
  int ignored = 0;
  while (io.pending() == 0 && !dpm.Eof()) {
    const std::string line = dpm.ReadString(255);
    dpm.ReadLn();
    if (io.pending() != 0) return;
    const auto header = ParseHeader(line);
    if (!header) continue;

    if (!IsPlainFileName(header->name)) {
      ctx.frame.ShowError(UnsafeNameMessage(header->name));
      if (CopyToMarker(dpm, nullptr, io, ignored) == CopyEnd::kReadError) return;
      continue;
    }
    const std::string target = CutPath(workDirectory + header->name);
    if (ctx.frame.CheckFileExists(target, false)) {
      const uint8_t answer =
          ctx.frame.ConfirmYesNo(9, 2, "File(" + target + ") exist. Overwrite Ok? (Y/N)");
      if (answer != 'Y' && answer != 'y') {
        if (CopyToMarker(dpm, nullptr, io, ignored) == CopyEnd::kReadError) return;
        continue;
      }
    }
    std::optional<StampParts> stamp;
    if (stamped) stamp = ParseTimeStamp(header->stamp);
    if (!ExtractOne(ctx, dpm, target, stamp)) return;
  }
}

}  // namespace prmconv
