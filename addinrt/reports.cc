#include "addinrt/reports.h"

#include <string>

#include "pc98/dos_files.h"
#include "pc98/text_file.h"

namespace addinrt {

namespace {

constexpr std::string_view kVerifyTitle = "VERIFY";
constexpr char kBell = '\x07';
constexpr int kErrorColumn = 1, kErrorRow = 22;

}  // namespace

std::string IoErrorText(int code) {
  switch (code) {
    case pc98::kIoDiskRead: return "Disk read";
    case pc98::kIoDiskWrite: return "Disk write";
    case pc98::kIoNotAssigned: return "File not assigned";
    case pc98::kIoNotOpen: return "File not open";
    case pc98::kIoNotOpenForInput: return "File not open for input";
    case pc98::kIoNotOpenForOutput: return "File not open for output";
    case pc98::kIoInvalidNumber: return "Invalid numeric format";
    default: return std::to_string(code);
  }
}

Reports::Reports(pc98::Machine& machine, KeyInput& keys, WindowStack& windows, Lists& lists)
    : machine_(machine), keys_(keys), windows_(windows), lists_(lists) {}

void Reports::ShowError(std::string_view message) {
  machine_.console().Write(std::string(1, kBell));
  windows_.UseHostColors(color_offset::kError);
  lists_.PromptChoice(kErrorColumn, kErrorRow, message, kVerifyTitle, "", CharRange(0x01, 0xFF));
}

void Reports::ReportIOError() {
  int code = machine_.ioStatus().Take();
  if (code == 0) return;
  ShowError("Error: I/O operation (" + IoErrorText(code) + ")");
}

uint8_t Reports::ConfirmYesNo(int column, int row, std::string_view question) {
  windows_.UseHostColors(color_offset::kVerifyYesNo);
  CharSet allowed = CharsOf("YNyn");
  allowed.set(keys_.Key(kCloseWindow));
  return lists_.PromptChoice(column, row, question, kVerifyTitle, "", allowed);
}

bool Reports::CheckFileExists(std::string_view path, bool report) {
  pc98::FindState state;
  pc98::FindEntry entry;
  bool found = machine_.files().FindFirst(path, pc98::kAttrReadOnly | pc98::kAttrArchive, state, entry) == 0;
  if (!found && report) ShowError("Error: File (" + std::string(path) + ") not found");
  return found;
}

}  // namespace addinrt
