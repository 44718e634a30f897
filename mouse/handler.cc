#include "mouse/handler.h"

#include "pc98/machine.h"

namespace mouse {
namespace {

constexpr int kReleaseWaits = 15, kSecondPressWaits = 20;
constexpr uint32_t kPollMs = 10;

using addinrt::kServiceCursorOff, addinrt::kServiceCursorOn, addinrt::kServiceFreePointer, addinrt::kServiceLineEdit,
    addinrt::kServiceList, addinrt::kServicePromptRow;

bool IsTextCode(uint16_t code) { return code == kServiceList || code == kServiceLineEdit || code == kServicePromptRow; }

}  // namespace

Handler::Handler(pc98::Machine& machine) : memory_(machine.memory()), driver_(machine) {}

int16_t Handler::Ref(pc98::FarPtr p) const { return static_cast<int16_t>(memory_.Word(p)); }

void Handler::SetRef(pc98::FarPtr p, uint16_t v) { memory_.SetWord(p, v); }

void Handler::Serve(const ServiceArgs& args) {
  const uint16_t code = args.code();
  if (code == kServiceCursorOff || code == kServiceCursorOn) {
    CursorService(code);
    return;
  }
  if (code != prevCode_) {
    // A new kind of caller: counts left from an earlier one mean nothing.
    driver_.ReadState();
    driver_.PressInfo(kLeftButton);
    driver_.ReleaseInfo(kLeftButton);
    driver_.SetRanges();
  }
  Cell cell;
  if (IsTextCode(code)) cell = TrackTextCursor();

  driver_.ReleaseInfo(kRightButton);
  if (driver_.PressInfo(kRightButton) >= 1) {
    SetRef(args.key(), keycode::kEscape);
    prevCode_ = code;
    return;
  }

  LeftButton left;
  left.presses = driver_.PressInfo(kLeftButton);
  driver_.ReadState();
  left.releases = driver_.ReleaseInfo(kLeftButton);
  left.down = driver_.state().leftDown;

  switch (code) {
    case kServiceList: ListRules(args, left, cell); break;
    case kServiceLineEdit: LineEditRules(args, left, cell); break;
    case kServicePromptRow: PromptRowRules(args, left, cell); break;
    case kServiceFreePointer: FreePointerRules(args, left); break;
    default: break;
  }
  prevCode_ = code;
}

void Handler::CursorService(uint16_t code) {
  if (!IsTextCode(prevCode_)) return;
  const MouseGeometry& g = driver_.geometry();
  cursor_.RemoveIfDrawn(memory_, g);
  if (code == kServiceCursorOn) cursor_.Draw(memory_, g);
}

Handler::Cell Handler::TrackTextCursor() {
  // Back from the graphics pointer: the text position as it was.
  if (prevCode_ == kServiceFreePointer) {
    driver_.SetPosition(static_cast<int16_t>(savedX_), static_cast<int16_t>(savedY_));
  }
  driver_.ReadState();
  const MouseState& s = driver_.state();
  const MouseGeometry& g = driver_.geometry();
  const MouseCell under = CellUnder(g, s.mouseX, s.mouseY);
  cursor_.mouseOffset = under.offset;
  savedX_ = s.mouseX;
  savedY_ = s.mouseY;
  if (!cursor_.cursorDrawn || cursor_.mouseOffset != cursor_.cursorOffset) {
    cursor_.RemoveIfDrawn(memory_, g);
    cursor_.Draw(memory_, g);
  }
  return {under.col, under.row, under.col + 1, under.row + 1};
}

// The first release within about 150 ms, the second press within about
// 200 ms after it; the counts it sees are added to the caller's.
bool Handler::DoubleClick(LeftButton& left) {
  if (left.presses >= 2) return true;
  for (int n = 0; n < kReleaseWaits && left.releases < 1; ++n) {
    driver_.Wait(kPollMs);
    driver_.ReadState();
    left.releases += driver_.ReleaseInfo(kLeftButton);
  }
  if (left.releases < 1) return false;  // the button is being held
  for (int n = 0; n < kSecondPressWaits && left.presses < 2; ++n) {
    driver_.Wait(kPollMs);
    driver_.ReadState();
    left.presses += driver_.PressInfo(kLeftButton);
  }
  if (left.presses < 2) return false;
  driver_.ReadState();
  left.releases += driver_.ReleaseInfo(kLeftButton);
  return true;
}

}  // namespace mouse
