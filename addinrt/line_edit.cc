#include "addinrt/line_edit.h"

#include "addinrt/sjis_text.h"

namespace addinrt {

namespace {

constexpr int kCapacity = EditBuffer::kCapacity;
// Beside the visible part: more text to the left, more to the right.
constexpr char kMoreLeftMark = '\x1D', kMoreRightMark = '\x1C';
// Bytes below are control characters, never inserted.
constexpr uint8_t kFirstTextByte = 0x20;

int FirstForEnd(int cur, int w) { return cur > w ? cur - w + 1 : 1; }

}  // namespace

// ---- EditBuffer -------------------------------------------------------------------

EditBuffer::EditBuffer(std::string_view text) {
  bytes_.fill(' ');
  len = static_cast<int>(text.size() < kCapacity ? text.size() : kCapacity);
  for (int i = 0; i < len; ++i) bytes_[i + 1] = static_cast<uint8_t>(text[i]);
}

bool EditBuffer::Trail(int pos) const { return IsTrailByte(Text(), pos); }

std::string EditBuffer::Bytes(int from, int count) const {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>(At(from + i));
  return s;
}

void EditBuffer::Clear() {
  bytes_.fill(' ');
  len = 0;
}

void EditBuffer::Remove(int pos) {
  if (pos < 1 || pos > kCapacity) return;
  for (int i = pos; i < kCapacity; ++i) bytes_[i] = bytes_[i + 1];
  bytes_[kCapacity] = ' ';
}

void EditBuffer::Insert(int pos, uint8_t c) {
  if (pos < 1 || pos > kCapacity) return;
  for (int i = kCapacity; i > pos; --i) bytes_[i] = bytes_[i - 1];
  bytes_[pos] = c;
}

// ---- LineEdit ---------------------------------------------------------------------

const KeyAction<LineEdit> LineEdit::kKeyEdits[] = {
    {kMoveLeft, &LineEdit::MoveLeft},       {kMoveRight, &LineEdit::MoveRight},  {kBackSpace, &LineEdit::BackSpace},
    {kDelete, &LineEdit::Delete},           {kHomePosition, &LineEdit::ToStart}, {kMoveUp, &LineEdit::ToStart},
    {kRollUp, &LineEdit::ToStart},          {kMoveDown, &LineEdit::ToEnd},       {kRollDown, &LineEdit::ToEnd},
    {kFinalPosition, &LineEdit::ClearText},
};

LineEdit::LineEdit(pc98::Console& console, HostLink& link, KeyInput& keys, WindowStack& windows, int width,
                   std::string_view text)
    : console_(console),
      link_(link),
      keys_(keys),
      windows_(windows),
      width_(width),
      buf_(text),
      cur_(buf_.len + 1),
      first_(FirstForEnd(cur_, width)) {}

bool LineEdit::Run() {
  console_.SetKanji(true);
  Redraw();

  const uint8_t selectKey = keys_.Key(kSelectMenu), closeKey = keys_.Key(kCloseWindow);
  uint8_t ch = 0;
  for (;;) {
    keys_.SetCursorOptions(kCursorShownSecondForm);
    // A resident handler may place the cursor (and the view) through these.
    ServicePosition position{first_, cur_};
    link_.CallHostService(kServiceLineEdit, 0, 0, windows_.serviceWindow(), position);
    first_ = position.top;
    cur_ = position.current;
    const WaitedKey waited = keys_.KeyAfterService();
    ch = waited.ch;

    if (!RunKeyAction(keys_, kKeyEdits, ch, *this) && ch >= kFirstTextByte) Insert(ch);
    if (waited.key != 0) Settle();
    if (ch == selectKey || ch == closeKey) break;
  }

  keys_.CursorOff();
  while (buf_.len > 0 && buf_.At(buf_.len) == ' ') --buf_.len;
  return ch == selectKey;
}

void LineEdit::Redraw() {
  const uint16_t bg = windows_.currentColors()[ColorSet::kBackGround];
  const uint16_t initial = windows_.currentColors()[ColorSet::kMarkedEntry];
  const int col = windows_.currentArea().column, row = windows_.currentArea().row;
  const int w = width_;
  keys_.SetCursorOptions(kCursorHidden);
  // A half character at either edge of the visible part shows as a blank.
  std::string shown = buf_.Bytes(first_, w);
  if (buf_.Trail(first_)) shown[0] = ' ';
  if (first_ + w <= kCapacity + 1 && buf_.Trail(first_ + w)) shown[w - 1] = ' ';
  windows_.WriteAt(col, row, std::string(1, first_ != 1 ? kMoreLeftMark : ' '), bg);
  if (!edited_) {
    if (buf_.len < w) {
      console_.SetAttribute(initial);
      console_.Write(shown.substr(0, buf_.len));
      console_.SetAttribute(bg);
      console_.Write(std::string(w - buf_.len, ' '));
    } else {
      console_.SetAttribute(initial);
      console_.Write(shown.substr(0, w - 1));
    }
  } else {
    console_.SetAttribute(bg);
    console_.Write(shown);
  }
  console_.SetAttribute(bg);
  console_.Write(" ");
  windows_.WriteAt(col + w + 1, row, std::string(1, buf_.len - first_ >= w ? kMoreRightMark : ' '), bg);
  console_.GotoXY(col + 1 + cur_ - first_, row);
}

void LineEdit::MoveLeft() {
  if (cur_ > 1) {
    --cur_;
    if (buf_.Trail(cur_)) --cur_;
  }
}

void LineEdit::MoveRight() {
  if (cur_ <= buf_.len) {
    ++cur_;
    if (cur_ <= buf_.len && buf_.Trail(cur_)) ++cur_;
  }
}

void LineEdit::BackSpace() {
  if (cur_ <= 1) return;
  const int n = buf_.Trail(cur_ - 1) ? 2 : 1;
  for (int i = 0; i < n; ++i) {
    --cur_;
    if (cur_ <= buf_.len) --buf_.len;
    if ((first_ > 1 && buf_.len - first_ + 2 < width_) || cur_ < first_) --first_;
    buf_.Remove(cur_);
  }
}

void LineEdit::Delete() {
  if (cur_ > buf_.len) return;
  const int n = IsLeadByte(buf_.At(cur_)) ? 2 : 1;
  for (int i = 0; i < n && cur_ <= buf_.len; ++i) {
    --buf_.len;
    buf_.Remove(cur_);
    if (first_ > 1 && buf_.len - first_ + 2 < width_) --first_;
  }
}

void LineEdit::ToStart() {
  cur_ = 1;
  first_ = 1;
}

void LineEdit::ToEnd() {
  cur_ = buf_.len + 1;
  first_ = FirstForEnd(cur_, width_);
}

void LineEdit::ClearText() {
  buf_.Clear();
  cur_ = 1;
  first_ = 1;
}

void LineEdit::Insert(uint8_t ch) {
  if (!edited_) ClearText();
  dbcsState_ = dbcsState_ != 1 && IsLeadByte(ch) ? 1 : dbcsState_ == 1 ? 2 : 0;
  // The last position takes only a whole character: a single byte, or the
  // second half of a pair begun.
  const bool accept =
      (buf_.len < kCapacity - 1 && cur_ < kCapacity) ||
      (buf_.len < kCapacity && (buf_.len == kCapacity - 1 || cur_ == kCapacity) && (dbcsState_ == 0 || pairOpen_));
  if (!accept) return;
  pairOpen_ = dbcsState_ == 1;
  buf_.Insert(cur_, ch);
  buf_.len = cur_ > buf_.len ? cur_ : buf_.len + 1;
  ++cur_;
}

void LineEdit::Settle() {
  if (cur_ > buf_.len) cur_ = buf_.len + 1;
  if (cur_ < 1) cur_ = 1;
  if (!pairOpen_ && buf_.Trail(cur_)) --cur_;
  if (cur_ < first_) first_ = cur_;
  if (cur_ - first_ >= width_) first_ = cur_ - width_ + 1;
  edited_ = true;
  keys_.SetCursorOptions(kCursorHidden);
  keys_.CursorOff();
  Redraw();
  keys_.CursorOn();
}

}  // namespace addinrt
