#ifndef HOST_PARAM_FILE_READING_H_
#define HOST_PARAM_FILE_READING_H_

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc98/machine.h"
#include "state/host_segment.h"
#include "util/deferred_signals.h"
#include "util/status.h"

namespace host {

// A parameter file read as PRMCONV reads it, without its dialogs, into
// tables of its own: the host's state is not touched (plot PARAMFILE,
// convert).

// A second host data segment on the machine, with the defaults and the
// work directory given, freed when it goes.
class ScratchTables {
 public:
  static util::Result<std::unique_ptr<ScratchTables>> Make(pc98::Machine& machine, uint16_t owner,
                                                           const std::string& workDirectory);
  ~ScratchTables();
  ScratchTables(const ScratchTables&) = delete;
  ScratchTables& operator=(const ScratchTables&) = delete;

  state::HostSegment segment() const { return {machine_.memory(), seg_}; }

 private:
  ScratchTables(pc98::Machine& machine, uint16_t seg) : machine_(machine), seg_(seg) {}
  pc98::Machine& machine_;
  uint16_t seg_;
};

// A private host folder of its own, made a spare drive (the last letter
// free) for the files a DPM carries, so that reading one writes nothing
// into the user's drives. When it goes, the drive goes and the folder
// with all in it; SIGHUP, SIGINT and SIGTERM wait until then, so the
// folder never outlives kxhost.
class ScratchDrive {
 public:
  static util::Result<std::unique_ptr<ScratchDrive>> Make(pc98::DosFiles& files);
  ~ScratchDrive();
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  // "Z:\" (Shift-JIS, as workDirectory holds it).
  std::string root() const { return std::string(1, static_cast<char>('A' + drive_)) + ":\\"; }
  bool Holds(const std::string& dosPath) const { return dosPath.rfind(root(), 0) == 0; }

 private:
  ScratchDrive(pc98::DosFiles& files, std::filesystem::path dir, int drive);
  util::DeferredSignals deferred_;
  pc98::DosFiles& files_;
  pc98::DosFiles::State before_;
  std::filesystem::path dir_;
  int drive_;
};

// What a read said on the way, one UTF-8 line each: a data file a PRM
// names that is not there (its entry is left out), a carried file whose
// name is refused.
struct ParamFileNotes {
  std::vector<std::string> lines;
  std::vector<std::string> kept;  // carried files not extracted: one was there (DOS paths)
};

// Reads the PRM or DPM file `dosPath` (versions 5.0 to 5.3) into
// `segment` with PRMCONV's readers; a DPM's carried files go into the
// segment's work directory, where an existing file is kept as it is.
// Fails on a file no reader knows, and on a read or write error.
util::Result<ParamFileNotes> ReadParamFileInto(pc98::Machine& machine, const state::HostSegment& segment,
                                               const std::string& dosPath);

}  // namespace host

#endif  // HOST_PARAM_FILE_READING_H_
