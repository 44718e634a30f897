#include <string>

#include "addinrt/runtime.h"
#include "addinrt/number_text.h"
#include "addinrt/runtime_records.h"
#include "pc98/dos_files.h"
#include "pc98/text_file.h"

namespace addinrt {

namespace {

bool ParseSegment(const std::string& arg, uint16_t& seg) {
  int32_t v;
  if (!ParseLongInteger(arg, v)) return false;
  seg = static_cast<uint16_t>(v);
  return true;
}

// The first `n` bytes of a text, without a double-byte character cut in two.
std::string CutWhole(std::string_view s, size_t n) {
  if (s.size() <= n) return std::string(s);
  if (IsTrailByte(s, static_cast<int>(n) + 1)) --n;
  return std::string(s.substr(0, n));
}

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

// The widest prompt text whose framed box still fits on the screen.
constexpr size_t kErrorTextWidth = 76;
constexpr int kErrorColumn = 1, kErrorRow = 22;

}  // namespace

bool Runtime::HostHandshake(const std::vector<std::string>& args) {
  if (args.size() < 2) return false;
  uint16_t hostSeg, hostPsp;
  if (!ParseSegment(args[1], hostSeg)) return false;
  if (!ParseSegment(args[0], hostPsp)) return false;
  host_.SetSegment(hostSeg);

  HostInfoView info = hostInfo();
  std::string found = info.signature() + info.version() + static_cast<char>(info.versionChar());
  std::string expected = std::string(kExpectedSignature) + std::string(kExpectedVersion) +
                         kExpectedVersionChar;
  if (found != expected) return false;

  if (info.hiRes() != 0) UseHiResGeometry();
  console().SelectTextMode(info.textMode());
  hostService_ = memory().Pointer(host_[HostPointer::kHostServiceSlot]);
  linked_ = true;
  return true;
}

void Runtime::LoadHostKeyTable() { keyMap_ = keyTable().codes(); }

void Runtime::UseHostColors(int colorTableOffset) {
  nextColors_ = colorTable().set(colorTableOffset);
}

void Runtime::CallHostService(uint16_t code, uint16_t columns, uint16_t count) {
  namespace rw = runtime_word;
  ServiceArgsView args(memory(), {imageSeg_, kServiceArgsOffset});
  bool list = code == kServiceList, editor = code == kServiceLineEdit;
  bool answered = list || editor || code == kServicePromptRow;
  args.set_code(code);
  args.set_columns(columns);
  args.set_count(count);
  args.set_top(Word(list || editor ? rw::kTop : rw::kScratchTop));
  args.set_current(Word(list || editor ? rw::kCurrent : rw::kScratchCurrent));
  args.set_pointerX(Word(answered ? rw::kPointerX : rw::kScratchPointerX));
  args.set_pointerY(Word(answered ? rw::kPointerY : rw::kScratchPointerY));
  args.set_key(Word(answered ? rw::kKey : rw::kScratchKey));
  args.set_doubleClick(Word(list ? rw::kDoubleClick : rw::kScratchDoubleClick));
  if (answered) {
    args.set_area(currentArea_);
    args.set_parentArea(parentArea_);
    args.set_listOptions(currentListOptions_);
    args.set_parentCurrent(static_cast<uint16_t>(parentCurrent_));
    args.set_parentTop(static_cast<uint16_t>(parentTop_));
    args.set_parentColumns(static_cast<uint16_t>(parentColumns_));
  } else {
    args.ClearWindowFields();
  }
  // The caller's answer words: key and double-click cleared, the list or
  // editor position handed over and read back.
  if (answered) {
    memory().SetWord(Word(rw::kKey), 0);
    memory().SetByte(Word(rw::kDoubleClick), 0);
    memory().SetByte(Word(rw::kScratchDoubleClick), 0);
  }
  if (list || editor) {
    memory().SetWord(Word(rw::kTop), static_cast<uint16_t>(top_));
    memory().SetWord(Word(rw::kCurrent), static_cast<uint16_t>(current_));
  }
  machine_.FarCall(hostService_, args.base());
  if (list || editor) {
    top_ = static_cast<int16_t>(memory().Word(Word(rw::kTop)));
    current_ = static_cast<int16_t>(memory().Word(Word(rw::kCurrent)));
  }
}

void Runtime::ShowError(std::string_view message) {
  console().Write("\x07");
  nextColors_ = colorTable().set(color_offset::kError);
  PromptChoice(kErrorColumn, kErrorRow, CutWhole(message, kErrorTextWidth), "VERIFY", "",
               CharRange(0x01, 0xFF));
}

void Runtime::ReportIOError() {
  int code = machine_.ioStatus().Take();
  if (code == 0) return;
  ShowError("Error: I/O operation (" + IoErrorText(code) + ")");
}

uint8_t Runtime::ConfirmYesNo(int column, int row, std::string_view question) {
  nextColors_ = colorTable().set(color_offset::kVerifyYesNo);
  CharSet allowed = CharsOf("YNyn");
  allowed.set(Key(kCloseWindow));
  return PromptChoice(column, row, question, "VERIFY", "", allowed);
}

bool Runtime::CheckFileExists(std::string_view path, bool report) {
  pc98::FindState state;
  pc98::FindEntry entry;
  bool found = machine_.files().FindFirst(path, pc98::kAttrReadOnly | pc98::kAttrArchive, state,
                                          entry) == 0;
  if (!found && report) ShowError("Error: File (" + std::string(path) + ") not found");
  return found;
}

}  // namespace addinrt
