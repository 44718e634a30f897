#include "host/file_menu.h"

#include <sstream>

#include "addinrt/sjis_text.h"
#include "graph/draw_commands.h"
#include "host/addin_menu.h"
#include "host/data_file_edits.h"
#include "host/dos_error_text.h"
#include "host/interactive_screen.h"
#include "host/menu_parts.h"
#include "host/param_file_commands.h"
#include "host/param_writer.h"
#include "host/path_argument.h"
#include "pc98/sjis.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using util::Utf8ToCp932;

enum Item { kOpen = 0, kLoad, kSave, kExport, kRemove };

const std::vector<PullDownItem>& Items() {
  static const std::vector<PullDownItem> kItems = {
      {Utf8ToCp932("Open data file"), "Open data file: add a data file to the table, columns 1 and 2 (*.DAT)"},
      {Utf8ToCp932("Load parameter file"),
       "Load parameter file: PRMCONV reads a .PRM or .DPM file of version 5.0 to 5.3"},
      {Utf8ToCp932("Save parameter file"),
       "Save parameter file: NAME.PRM (settings) or NAME.DPM (with the data files)"},
      {Utf8ToCp932("Export graph (SVG)"), "Export graph: the graph of every data file as an SVG file"},
      {Utf8ToCp932("Remove data file"), "Remove data file: the chosen entry leaves the table, the later ones move up"},
  };
  return kItems;
}

// The fields open level with their item, right of the pull-down.
constexpr int kFieldColumn = 32, kFieldWidth = 36;
int FieldRow(int item) { return 4 + item; }

std::string Utf8(const std::string& sjis) { return pc98::SjisToUtf8(sjis); }

// The file question: a full path, or "" when cancelled.
std::string AskPath(MenuContext& ctx, int item, const char* mask, const char* ext) {
  std::string text = mask;
  const HintRow hint(ctx, Focus::kTyping);
  ctx.rt().windows().UseHostColors(addinrt::color_offset::kInput);
  return ctx.rt().fileSelector().AskFileName(kFieldColumn, FieldRow(item), kFieldWidth, text, ext);
}

bool MayWrite(MenuContext& ctx, int item, const std::string& path) {
  if (!ctx.rt().reports().CheckFileExists(path, false)) return true;
  return AskYesNo(ctx, kFieldColumn, FieldRow(item), "File(" + Utf8(path) + ") exist. Overwrite Ok? (Y/N)");
}

// The answer to the file question for a file to write, with the name DOS
// gives it; nothing, the reason shown, when it can be none.
std::optional<DosPathArgument> NewFile(MenuContext& ctx, const std::string& path) {
  util::Result<DosPathArgument> target = DosPathOf(ctx.machine().files(), Utf8(path), PathWanted::kNewFile);
  if (!target) {
    ShowError(ctx, "Error: " + target.error());
    return std::nullopt;
  }
  return *target;
}

MenuEnd Open(MenuContext& ctx) {
  if (ctx.FileCount() >= addinrt::DataFileTableView::kMaxFiles) {
    ShowError(ctx, "Error: the data-file table is full (20 files)");
    return MenuEnd::kDone;
  }
  const std::string path = AskPath(ctx, kOpen, "*.DAT", ".DAT");
  if (path.empty() || !ctx.rt().reports().CheckFileExists(path, true)) return MenuEnd::kDone;
  NewDataFile file;
  file.path = path;
  file.xColumn = 1;
  file.yColumn = 2;
  util::Result<int> entry = AddDataFile(ctx.machine().files(), ctx.segment(), file);
  if (!entry) {
    ShowError(ctx, "Error: " + entry.status().message());
    return MenuEnd::kDone;
  }
  ctx.Select(*entry - 1);
  ctx.SetStatus(Utf8ToCp932("File: entry " + std::to_string(*entry) + " ") + path);
  return MenuEnd::kDone;
}

MenuEnd Save(MenuContext& ctx) {
  const std::string asked = AskPath(ctx, kSave, "*.PRM", ".PRM");
  if (asked.empty()) return MenuEnd::kDone;
  const std::optional<DosPathArgument> target = NewFile(ctx, asked);
  if (!target) {
    ctx.SetStatus(Utf8ToCp932("File: not saved"));
    return MenuEnd::kDone;
  }
  const std::string& path = target->dosPath;
  if (!MayWrite(ctx, kSave, path)) {
    ctx.SetStatus(Utf8ToCp932("File: not saved, ") + path + Utf8ToCp932(" kept as it was"));
    return MenuEnd::kDone;
  }
  util::Status saved = SaveParamFile(ctx.machine(), TablesOf(ctx.segment()), path);
  if (!saved.ok()) {
    ShowError(ctx, "Error: " + Utf8(saved.message()));
    ctx.SetStatus(Utf8ToCp932("File: not saved"));
    return MenuEnd::kDone;
  }
  const std::string left = NotInTheFile(ctx.segment());
  ctx.SetStatus(Utf8ToCp932("File: saved ") + path + Utf8ToCp932(target->Note()) +
                (left.empty() ? "" : Utf8ToCp932(", " + left)));
  return MenuEnd::kDone;
}

MenuEnd Export(MenuContext& ctx) {
  const std::string asked = AskPath(ctx, kExport, "*.SVG", ".SVG");
  if (asked.empty()) return MenuEnd::kDone;
  const std::optional<DosPathArgument> target = NewFile(ctx, asked);
  if (!target) {
    ctx.SetStatus(Utf8ToCp932("File: not exported"));
    return MenuEnd::kDone;
  }
  const std::string& path = target->dosPath;
  if (!MayWrite(ctx, kExport, path)) {
    ctx.SetStatus(Utf8ToCp932("File: not exported, ") + path + Utf8ToCp932(" kept as it was"));
    return MenuEnd::kDone;
  }
  // The machine says why there is no file to write there: no folder, or
  // a link planted in the drive that leads out of it.
  std::filesystem::path host;
  util::Status drawn;
  if (const int error = ctx.machine().files().ResolveForWriting(path, host); error != 0) {
    drawn = util::Status::Error("cannot write " + Utf8(path) + " (" + DosErrorText(error) + ")");
  } else {
    std::ostringstream notes;
    drawn =
        graph::RunPlot(ctx.segment(), ctx.machine().files(), graph::PlotCommand{host.string(), false},
                       ctx.machine().screen().columns, ctx.machine().screen().lines, notes, nullptr, &ctx.lastFit());
  }
  if (!drawn.ok()) {
    ShowError(ctx, "Error: " + drawn.message());
    return MenuEnd::kDone;
  }
  ctx.SetStatus(Utf8ToCp932("File: graph exported to ") + path + Utf8ToCp932(target->Note()));
  return MenuEnd::kDone;
}

MenuEnd Remove(MenuContext& ctx) {
  const int entry = ctx.ChosenEntry();
  if (entry == 0) {
    ctx.SetStatus(Utf8ToCp932("File: no data file to remove"));
    return MenuEnd::kDone;
  }
  const std::string path = ctx.segment().dataFileTable().entry(entry).path();
  if (!AskYesNo(
          ctx, kFieldColumn, FieldRow(kRemove),
          "Remove entry " + std::to_string(entry) + " (" + Utf8(addinrt::NameWithoutDirectory(path)) + ")? (Y/N)")) {
    return MenuEnd::kDone;
  }
  if (util::Result<std::string> removed = RemoveDataFile(ctx.segment(), entry); !removed) {
    ShowError(ctx, "Error: " + removed.status().message());
    return MenuEnd::kDone;
  }
  ctx.SetStatus(Utf8ToCp932("File: entry " + std::to_string(entry) + " removed, ") + path);
  return MenuEnd::kDone;
}

}  // namespace

MenuEnd RunFileMenu(MenuContext& ctx, int& last) {
  const int r = PullDown(ctx, kBarFile, " File ", Items(), last, true);
  switch (r) {
    case -2: return MenuEnd::kLeft;
    case -3: return MenuEnd::kRight;
    case kOpen: return Open(ctx);
    case kLoad: {
      const AddInEnd end = ctx.Start("PRMCONV");
      if (!end.ok) return MenuEnd::kEndHost;
      AfterAddIn(ctx, "PRMCONV", end);
      return MenuEnd::kDone;
    }
    case kSave: return Save(ctx);
    case kExport: return Export(ctx);
    case kRemove: return Remove(ctx);
    default: return MenuEnd::kClosed;
  }
}

}  // namespace host
