#include "host/param_file_reading.h"

#include <stdlib.h>

#include "addinrt/reports.h"
#include "host/param_writer.h"
#include "pc98/sjis.h"
#include "prmconv/load_context.h"
#include "prmconv/load_version50.h"
#include "prmconv/load_version5x.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The readers' frame without a screen: the file check as the runtime
// makes it, "no" to every overwrite, and what would be shown kept as
// notes or as the failure.
class CommandFrame : public prmconv::Frame {
 public:
  explicit CommandFrame(pc98::Machine& machine) : machine_(machine) {}

  bool CheckFileExists(std::string_view path, bool report) override {
    pc98::FindState state;
    pc98::FindEntry entry;
    const bool found = machine_.files().FindFirst(path, pc98::kAttrReadOnly | pc98::kAttrArchive, state, entry) == 0;
    if (!found && report) notes.lines.push_back(Utf8(path) + ": no such file; its entry is left out");
    return found;
  }
  // Only a carried file that is there already is asked about:
  // "File(PATH) exist. Overwrite Ok? (Y/N)".
  uint8_t ConfirmYesNo(int, int, std::string_view question) override {
    const size_t open = question.find('('), close = question.rfind(") exist.");
    if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
      notes.kept.emplace_back(question.substr(open + 1, close - open - 1));
    }
    return 'N';
  }
  void ShowError(std::string_view message) override {
    std::string text = Utf8(message);
    if (text.rfind("Error: ", 0) == 0) text.erase(0, 7);
    notes.lines.push_back(text);
  }
  void ReportIOError() override {
    const int code = machine_.ioStatus().Take();
    if (code != 0 && failure.ok()) {
      failure = util::Status::Error("I/O operation (" + addinrt::IoErrorText(code) + ")");
    }
  }

  ParamFileNotes notes;
  util::Status failure;

 private:
  static std::string Utf8(std::string_view sjis) { return pc98::SjisToUtf8(sjis); }
  pc98::Machine& machine_;
};

}  // namespace

util::Result<std::unique_ptr<ScratchTables>> ScratchTables::Make(pc98::Machine& machine, uint16_t owner,
                                                                 const std::string& workDirectory) {
  int error = 0;
  const uint16_t seg = machine.dosMemory().Allocate(state::HostSegment::kParagraphs, owner, &error);
  if (seg == 0) {
    return util::Status::Error("no memory for the file's tables (DOS error " + std::to_string(error) + ")");
  }
  std::unique_ptr<ScratchTables> tables(new ScratchTables(machine, seg));
  const state::HostSegment segment = tables->segment();
  segment.FillDefaults();
  state::HostSegment::RunFields run;
  run.workDirectory = workDirectory;
  segment.SetRunFields(run);
  return tables;
}

ScratchTables::~ScratchTables() { machine_.dosMemory().Free(seg_); }

util::Result<std::unique_ptr<ScratchDrive>> ScratchDrive::Make(pc98::DosFiles& files) {
  int drive = 25;
  while (drive >= 0 && files.IsMapped(drive)) --drive;
  if (drive < 0) return util::Status::Error("no drive letter is free for the carried files");
  std::unique_ptr<ScratchDrive> made(new ScratchDrive(files, {}, drive));
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "kxhost-XXXXXX").string();
  if (ec || ::mkdtemp(pattern.data()) == nullptr) {
    return util::Status::Error("cannot make a folder for the carried files in " + fs::temp_directory_path(ec).string());
  }
  made->dir_ = pattern;
  if (!files.MapDrive(drive, made->dir_)) return util::Status::Error("cannot map a drive for the carried files");
  return made;
}

ScratchDrive::ScratchDrive(pc98::DosFiles& files, fs::path dir, int drive)
    : files_(files), before_(files.Save()), dir_(std::move(dir)), drive_(drive) {}

ScratchDrive::~ScratchDrive() {
  // The drives as they were; the faults as they are now (one that fired
  // stays spent).
  pc98::DosFiles::State now = files_.Save();
  pc98::DosFiles::State back = before_;
  back.faults = now.faults;
  files_.Restore(back);
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

util::Result<ParamFileNotes> ReadParamFileInto(pc98::Machine& machine, const state::HostSegment& segment,
                                               const std::string& dosPath) {
  CommandFrame frame(machine);
  const prmconv::LoadContext ctx{machine, TablesOf(segment), frame};
  machine.ioStatus().Take();
  const bool known = prmconv::LoadVersion50(ctx, dosPath) || prmconv::LoadVersion5x(ctx, dosPath);
  if (!frame.failure.ok()) return frame.failure;
  if (!known) return util::Status::Error("not a PRM or DPM file of version 5.0 to 5.3");
  return std::move(frame.notes);
}

}  // namespace host
