#include "host/param_file_commands.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graph/draw_commands.h"
#include "host/param_file_reading.h"
#include "host/param_writer.h"
#include "host/path_argument.h"
#include "pc98/sjis.h"
#include "prmconv/data_file_records.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string Utf8(std::string_view sjis) { return pc98::SjisToUtf8(sjis); }

bool IsDpm(const std::string& dosPath) { return dosPath.size() >= 4 && dosPath.substr(dosPath.size() - 4) == ".DPM"; }
bool IsParamFile(const std::string& dosPath) {
  return IsDpm(dosPath) || (dosPath.size() >= 4 && dosPath.substr(dosPath.size() - 4) == ".PRM");
}

// Two host files hold the same bytes.
bool SameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  if (fs::file_size(a, ea) != fs::file_size(b, eb) || ea || eb) return false;
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> bx(1 << 16), by(1 << 16);
  while (x && y) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount() || std::memcmp(bx.data(), by.data(), static_cast<size_t>(x.gcount())) != 0) {
      return false;
    }
  }
  return !x.bad() && !y.bad() && x.eof() && y.eof();
}

// The file typed as an existing parameter file, read into `tables`.
util::Result<ParamFileNotes> ReadInto(pc98::Machine& machine, const ScratchTables& tables,
                                      const DosPathArgument& file) {
  util::Result<ParamFileNotes> read = ReadParamFileInto(machine, tables.segment(), file.dosPath);
  if (!read) return read.status().Context(Utf8(file.dosPath));
  return read;
}

}  // namespace

std::string NotInTheFile(const state::HostSegment& segment) {
  if (segment.fitResult().coefficientCount() <= 0) return "";
  return "without the fit result (5.3 files hold none)";
}

util::Status RunSave(pc98::Machine& machine, const state::HostSegment& segment, const SaveCommand& save,
                     std::ostream& out) {
  util::Result<DosPathArgument> target = DosPathOf(machine.files(), save.path, PathWanted::kNewFile);
  if (!target) return target.status().Context("save");
  if (util::Status saved = SaveParamFile(machine, TablesOf(segment), target->dosPath); !saved.ok()) {
    return saved.Context("save");
  }
  const std::string left = NotInTheFile(segment);
  out << "saved " << Utf8(target->dosPath) << target->Note() << (left.empty() ? "" : ", " + left) << "\n";
  return {};
}

util::Status RunPlotParamFile(pc98::Machine& machine, uint16_t owner, const PlotParamFileCommand& plot,
                              std::ostream& out, graph::Progress* progress) {
  pc98::DosFiles& files = machine.files();
  util::Result<DosPathArgument> from = DosPathOf(files, plot.paramFile, PathWanted::kFile);
  if (!from) return from.status().Context("plot");
  util::Result<std::unique_ptr<ScratchDrive>> drive = ScratchDrive::Make(files);
  if (!drive) return drive.status().Context("plot");
  util::Result<std::unique_ptr<ScratchTables>> tables = ScratchTables::Make(machine, owner, (*drive)->root());
  if (!tables) return tables.status().Context("plot");
  util::Result<ParamFileNotes> read = ReadInto(machine, **tables, *from);
  if (!read) return read.status().Context("plot");

  util::Status drawn = graph::RunPlot((*tables)->segment(), files, plot.plot, machine.screen().columns,
                                      machine.screen().lines, out, progress);
  // Why an entry is missing; not into an SVG on the output.
  if (!drawn.ok() && !read->lines.empty())
    return util::Status::Error(drawn.message() + " (" + read->lines.front() + ")");
  if (!drawn.ok()) return drawn;
  if (!plot.plot.outPath.empty() || plot.plot.text) {
    for (const std::string& line : read->lines) out << "plot: " << line << "\n";
  }
  return {};
}

util::Status RunConvert(pc98::Machine& machine, uint16_t owner, const state::HostSegment& segment,
                        const ConvertCommand& convert, std::ostream& out) {
  pc98::DosFiles& files = machine.files();
  util::Result<DosPathArgument> from = DosPathOf(files, convert.from, PathWanted::kFile);
  if (!from) return from.status().Context("convert");
  util::Result<DosPathArgument> to = DosPathOf(files, convert.to, PathWanted::kNewFile);
  if (!to) return to.status().Context("convert");
  if (!IsParamFile(to->dosPath)) {
    return util::Status::Error("convert: NEW ends in .PRM or .DPM, not \"" + convert.to + "\"");
  }

  // First into a private folder: what a DPM carries is seen before
  // anything is written where the user keeps files.
  util::Result<std::unique_ptr<ScratchDrive>> drive = ScratchDrive::Make(files);
  if (!drive) return drive.status().Context("convert");
  util::Result<std::unique_ptr<ScratchTables>> tables = ScratchTables::Make(machine, owner, (*drive)->root());
  if (!tables) return tables.status().Context("convert");
  util::Result<ParamFileNotes> read = ReadInto(machine, **tables, *from);
  if (!read) return read.status().Context("convert");
  std::vector<std::string> lines = read->lines;

  const std::optional<fs::path> scratchFolder = files.DriveFolder((*drive)->root()[0] - 'A');
  const std::vector<pc98::DosFiles::Listing> carried = files.List(*scratchFolder);
  std::unique_ptr<ScratchTables> kept = std::move(*tables);
  std::vector<std::string> written;  // the carried files put into the work directory
  if (!IsDpm(to->dosPath) && !carried.empty()) {
    // A PRM names its data files: they go into the work directory, as
    // PRMCONV puts them. One already there must be the same file.
    const std::string workDirectory = segment.hostInfo().workDirectory();
    for (const pc98::DosFiles::Listing& file : carried) {
      const std::string target = prmconv::CutPath(workDirectory + file.dosName);
      const std::optional<fs::path> there = files.Resolve(target);
      if (!there) {
        written.push_back(target);
        continue;
      }
      std::error_code ec;
      if (fs::is_directory(*there, ec) || !SameBytes(*there, file.host)) {
        return util::Status::Error("convert: " + Utf8(target) + " is there already and is not the " +
                                   Utf8(file.dosName) + " that " + Utf8(from->dosPath) +
                                   " carries; --work-dir names another folder for it");
      }
    }
    util::Result<std::unique_ptr<ScratchTables>> again = ScratchTables::Make(machine, owner, workDirectory);
    if (!again) return again.status().Context("convert");
    kept = std::move(*again);
    read = ReadInto(machine, *kept, *from);
  }
  util::Status saved = read ? SaveParamFile(machine, TablesOf(kept->segment()), to->dosPath) : read.status();
  if (!saved.ok()) {
    for (const std::string& target : written) {
      if (const std::optional<fs::path> host = files.Resolve(target)) {
        std::error_code ec;
        fs::remove(*host, ec);
      }
    }
    return saved.Context("convert");
  }
  out << "converted " << Utf8(from->dosPath) << from->Note() << " to " << Utf8(to->dosPath) << to->Note()
      << " (version 5.3)\n";
  for (const std::string& target : written) {
    out << "convert: wrote " << Utf8(target) << ", a data file " << Utf8(from->dosPath) << " carries\n";
  }
  for (const std::string& line : lines) out << "convert: " << line << "\n";
  return {};
}

}  // namespace host
