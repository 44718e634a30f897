// The parameter-file readers on a file of any bytes, through the add-in's
// own dialogs: the host may change only in the tables a parameter file
// fills, and files may appear only in the work directory.

#include <map>

#include "addinrt/data_file_table.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_targets.h"
#include "prmconv/load_version50.h"
#include "prmconv/load_version5x.h"
#include "prmconv/runtime_frame.h"

namespace fuzz {

namespace {

using addinrt::HostPointer;

constexpr const char* kWork = "WORK";
// Files a PRM may name; answers to the overwrite question alternate.
constexpr std::string_view kOne = "1 2\r\n3 4\r\n", kTwo = "5 6\r\n";
constexpr const char* kAnswers = "YN";

// A question or a message per record or carried file is right; each of
// those takes some bytes of the file, so more keys than that is a hang.
int KeyLimit(Input input) { return 100 + static_cast<int>(input.size()); }

Ranges Writable() {
  return {TableRange(HostPointer::kHostBlock2),
          {TableRange(HostPointer::kDataFileTable).first, TableRange(HostPointer::kHostTable15).second}};
}

// Every file outside the work directory as it was; in the work
// directory only plain files, and none unless `extracts`.
util::Status CheckFiles(const Files& before, const Files& after, bool extracts) {
  using util::Status;
  const std::string work = std::string(kWork) + "/";
  for (const auto& [name, bytes] : after) {
    const bool inWork = name.rfind(work, 0) == 0 && name != work;
    if (!inWork) continue;
    if (!extracts) return Status::Error("a file was written: " + name);
    if (name.find('/', work.size()) != std::string::npos) return Status::Error("a folder was made: " + name);
  }
  Files outside = after;
  std::erase_if(outside, [&](const auto& f) { return f.first.rfind(work, 0) == 0 && f.first != work; });
  if (outside != before) return Status::Error("a file outside the work directory changed");
  return {};
}

util::Status LoadTarget(Input input, bool (*load)(const prmconv::LoadContext&, std::string_view), bool extracts) {
  Scratch& scratch = Scratch::Get();
  const Files files{{"IN.PRM", std::string(reinterpret_cast<const char*>(input.data()), input.size())},
                    {"ONE.DAT", std::string(kOne)},
                    {"TWO.DAT", std::string(kTwo)},
                    {std::string(kWork) + "/", ""}};
  scratch.Put(files);

  FuzzHost& host = FuzzHost::Fresh("A:\\WORK\\");
  bool loaded = false;
  util::Status pending;
  util::Status problem = host.RunAddIn(
      [&](addinrt::Runtime& rt) {
        prmconv::RuntimeFrame frame(rt);
        const prmconv::LoadContext ctx{rt.machine(), param_format::HostTables::In(rt.memory(), rt.link().hostArea()),
                                       frame};
        loaded = load(ctx, "A:\\IN.PRM");
        if (int code = rt.machine().ioStatus().Take()) {
          pending = util::Status::Error("left the I/O result " + std::to_string(code) + " pending");
        }
      },
      kAnswers, KeyLimit(input));
  if (!problem.ok()) return problem;
  if (!pending.ok()) return pending;
  if (problem = ChangedOutside(host.SegmentAtStart(), host.Segment(), loaded ? Writable() : Ranges{}); !problem.ok()) {
    return problem;
  }
  addinrt::DataFileTableView table(host.machine().memory(), host.area()[HostPointer::kDataFileTable]);
  if (table.count() < 0 || table.count() > addinrt::DataFileTableView::kMaxFiles) {
    return util::Status::Error("the data-file count is " + std::to_string(table.count()));
  }
  return CheckFiles(files, scratch.Look(), extracts && loaded);
}

}  // namespace

util::Status LoadVersion5xTarget(Input input) { return LoadTarget(input, &prmconv::LoadVersion5x, true); }

util::Status LoadVersion50Target(Input input) { return LoadTarget(input, &prmconv::LoadVersion50, false); }

}  // namespace fuzz
