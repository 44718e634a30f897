#include "prmconv/embedded_files.h"

#include <cstring>
#include <optional>

#include "param_format/embedded_name.h"
#include "param_format/end_marker.h"
#include "pc98/dos_files.h"
#include "prmconv/data_file_records.h"
#include "prmconv/time_stamp.h"

namespace prmconv {
namespace {

using param_format::EndMarker;
using param_format::IsPlainFileName;
using param_format::kEndMarker;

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

// The first end marker in `bytes`, found by its rarest byte.
size_t FindEndMarker(std::string_view bytes) {
  constexpr size_t kBracket = 2;  // "\r\n[EOF]\r\n"
  static_assert(kEndMarker[kBracket] == '[');
  size_t from = kBracket;
  while (from < bytes.size()) {
    const void* hit = std::memchr(bytes.data() + from, '[', bytes.size() - from);
    if (hit == nullptr) return std::string_view::npos;
    const size_t at = static_cast<const char*>(hit) - bytes.data() - kBracket;
    if (bytes.size() - at < kEndMarker.size()) return std::string_view::npos;
    if (bytes.compare(at, kEndMarker.size(), kEndMarker) == 0) return at;
    from = at + kBracket + 1;
  }
  return std::string_view::npos;
}

void SetStamp(pc98::Machine& machine, const std::string& target, const StampParts& p) {
  pc98::TextFile f(machine);
  f.Assign(target);
  f.Reset();
  f.SetFileTime(pc98::PackDosDate(p.year, p.month, p.day), pc98::PackDosTime(p.hour, p.minute, p.second));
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

std::string UnsafeNameMessage(std::string_view name) { return "Error: Unsafe file name (" + std::string(name) + ")"; }

CopyEnd CopyToMarker(pc98::TextFile& in, pc98::TextFile* out, pc98::IoStatus& io, int& writeError) {
  // Content goes out in blocks, not byte by byte: a carried file may be
  // large.
  struct Sink {
    Sink(pc98::TextFile* f, pc98::IoStatus& s, int& e) : file(f), io(s), error(e) {}
    pc98::TextFile* file;
    pc98::IoStatus& io;
    int& error;
    size_t used = 0;
    char block[8192];

    void Put(std::string_view bytes) {
      if (file == nullptr) return;
      if (used + bytes.size() > sizeof block) Flush();
      std::memcpy(block + used, bytes.data(), bytes.size());
      used += bytes.size();
    }
    // A long run goes straight to the file, after what is held.
    void PutRun(std::string_view bytes) {
      if (file == nullptr) return;
      if (bytes.size() <= sizeof block - used) {
        Put(bytes);
        return;
      }
      Flush();
      if (file == nullptr) return;
      file->Write(bytes);
      if (io.pending() != 0) {
        error = io.Take();
        file = nullptr;
      }
    }
    void PutByte(char c) {
      if (used == sizeof block) Flush();
      block[used++] = c;
    }
    void Flush() {
      if (file != nullptr && used > 0) {
        file->Write(std::string_view(block, used));
        if (io.pending() != 0) {
          error = io.Take();
          file = nullptr;
        }
      }
      used = 0;
    }
  };
  Sink sink(out, io, writeError);
  auto emit = [&sink](std::string_view bytes) { sink.Put(bytes); };

  EndMarker marker;
  for (;;) {
    if (marker.held() == 0) {
      // Whole runs of the buffer at once: up to a marker found in it, or
      // up to where a marker could still begin.
      const std::string_view run = in.Buffered();
      if (run.size() >= kEndMarker.size()) {
        const size_t at = FindEndMarker(run);
        if (at != std::string_view::npos) {
          sink.PutRun(run.substr(0, at));
          in.Skip(at + kEndMarker.size());
          sink.Flush();
          return CopyEnd::kMarker;
        }
        const size_t safe = run.size() - (kEndMarker.size() - 1);
        sink.PutRun(run.substr(0, safe));
        in.Skip(safe);
        continue;
      }
    }
    const char c = in.ReadChar();
    // ReadChar answers ^Z at the end of the file and after a read error.
    if (c == kCtrlZ && io.pending() != 0) {
      // What came before the error still goes out; the error stays pending.
      const int readError = io.Take();
      sink.Flush();
      io.Set(readError);
      return CopyEnd::kReadError;
    }
    if (c == kCtrlZ && in.Eof()) {
      sink.Flush();
      return CopyEnd::kEndOfFile;
    }
    if (marker.held() == 0 && c != kEndMarker[0]) {
      if (sink.file != nullptr) sink.PutByte(c);
      continue;
    }
    if (marker.Feed(c, emit)) {
      sink.Flush();
      return CopyEnd::kMarker;
    }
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
      const uint8_t answer = ctx.frame.ConfirmYesNo(9, 2, "File(" + target + ") exist. Overwrite Ok? (Y/N)");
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
