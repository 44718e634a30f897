#include "addinrt/line_editor.h"

#include <array>
#include <string>

#include "addinrt/number_text.h"
#include "addinrt/sci_text.h"
#include "addinrt/sjis_text.h"

namespace addinrt {

namespace {

constexpr int kCapacity = LineEditor::kCapacity;
// Beside the visible part: more text to the left, more to the right.
constexpr char kMoreLeftMark = '\x1D', kMoreRightMark = '\x1C';
// The number fields: their visible width, and the integer's right-aligned text.
constexpr int kNumberFieldWidth = 25;
constexpr size_t kIntegerTextWidth = 6;
// Bytes below are control characters, never inserted.
constexpr uint8_t kFirstTextByte = 0x20;

// The editor's 255 positions (from 1); positions after the text are blanks.
// Every access is checked, whatever position comes back from HostService.
class EditBuffer {
 public:
  explicit EditBuffer(std::string_view text) {
    bytes_.fill(' ');
    len = static_cast<int>(text.size() < kCapacity ? text.size() : kCapacity);
    for (int i = 0; i < len; ++i) bytes_[i + 1] = static_cast<uint8_t>(text[i]);
  }

  uint8_t At(int pos) const { return pos >= 1 && pos <= kCapacity ? bytes_[pos] : ' '; }
  bool Trail(int pos) const { return IsTrailByte(Text(), pos); }
  std::string Text() const { return std::string(reinterpret_cast<const char*>(&bytes_[1]), len); }
  std::string Bytes(int from, int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(At(from + i));
    return s;
  }
  void Clear() {
    bytes_.fill(' ');
    len = 0;
  }
  // Removes the byte at pos; position 255 becomes a blank.
  void Remove(int pos) {
    if (pos < 1 || pos > kCapacity) return;
    for (int i = pos; i < kCapacity; ++i) bytes_[i] = bytes_[i + 1];
    bytes_[kCapacity] = ' ';
  }
  // Moves pos .. 254 one to the right (losing 255) and puts c at pos.
  void Insert(int pos, uint8_t c) {
    if (pos < 1 || pos > kCapacity) return;
    for (int i = kCapacity; i > pos; --i) bytes_[i] = bytes_[i - 1];
    bytes_[pos] = c;
  }

  int len = 0;

 private:
  std::array<uint8_t, kCapacity + 2> bytes_{};
};

int FirstForEnd(int cur, int w) { return cur > w ? cur - w + 1 : 1; }

}  // namespace

LineEditor::LineEditor(pc98::Machine& machine, HostLink& link, KeyInput& keys,
                       WindowStack& windows)
    : machine_(machine), link_(link), keys_(keys), windows_(windows) {}

bool LineEditor::EditLine(int x, int y, int w, std::string& value, std::string_view upper,
                          std::string_view lower) {
  if (w < 1) w = 1;
  windows_.OpenWindow(x, y, w + 2, 1);
  windows_.DrawWindowFrame(upper, lower);
  keys_.FlushKeyboard();

  EditBuffer buf(value);
  int cur = buf.len + 1;            // the cursor
  int first = FirstForEnd(cur, w);  // the position shown in the first text cell
  bool edited = false;
  int dbcsState = 0;
  bool pairOpen = false;
  pc98::Console& console = machine_.console();
  console.SetKanji(true);

  auto redraw = [&] {
    const uint16_t bg = windows_.currentColors()[ColorSet::kBackGround];
    const uint16_t initial = windows_.currentColors()[ColorSet::kMarkedEntry];
    const int col = windows_.currentArea().column, row = windows_.currentArea().row;
    keys_.SetCursorOptions(kCursorHidden);
    // A half character at either edge of the visible part shows as a blank.
    std::string shown = buf.Bytes(first, w);
    if (buf.Trail(first)) shown[0] = ' ';
    if (first + w <= kCapacity + 1 && buf.Trail(first + w)) shown[w - 1] = ' ';
    windows_.WriteAt(col, row, std::string(1, first != 1 ? kMoreLeftMark : ' '), bg);
    if (!edited) {
      if (buf.len < w) {
        console.SetAttribute(initial);
        console.Write(shown.substr(0, buf.len));
        console.SetAttribute(bg);
        console.Write(std::string(w - buf.len, ' '));
      } else {
        console.SetAttribute(initial);
        console.Write(shown.substr(0, w - 1));
      }
    } else {
      console.SetAttribute(bg);
      console.Write(shown);
    }
    console.SetAttribute(bg);
    console.Write(" ");
    windows_.WriteAt(col + w + 1, row, std::string(1, buf.len - first >= w ? kMoreRightMark : ' '),
                     bg);
    console.GotoXY(col + 1 + cur - first, row);
  };
  redraw();

  const uint8_t selectKey = keys_.Key(kSelectMenu), closeKey = keys_.Key(kCloseWindow);
  uint8_t ch = 0;
  for (;;) {
    keys_.SetCursorOptions(kCursorShownSecondForm);
    // A resident handler may place the cursor (and the view) through these.
    ServicePosition position{first, cur};
    link_.CallHostService(kServiceLineEdit, 0, 0, windows_.serviceWindow(), position);
    first = position.top;
    cur = position.current;
    const WaitedKey waited = keys_.KeyAfterService();
    const uint16_t key = waited.key;
    ch = waited.ch;

    if (ch == keys_.Key(kMoveLeft)) {
      if (cur > 1) {
        --cur;
        if (buf.Trail(cur)) --cur;
      }
    } else if (ch == keys_.Key(kMoveRight)) {
      if (cur <= buf.len) {
        ++cur;
        if (cur <= buf.len && buf.Trail(cur)) ++cur;
      }
    } else if (ch == keys_.Key(kBackSpace)) {
      if (cur > 1) {
        int n = buf.Trail(cur - 1) ? 2 : 1;
        for (int i = 0; i < n; ++i) {
          --cur;
          if (cur <= buf.len) --buf.len;
          if ((first > 1 && buf.len - first + 2 < w) || cur < first) --first;
          buf.Remove(cur);
        }
      }
    } else if (ch == keys_.Key(kDelete)) {
      if (cur <= buf.len) {
        int n = IsLeadByte(buf.At(cur)) ? 2 : 1;
        for (int i = 0; i < n && cur <= buf.len; ++i) {
          --buf.len;
          buf.Remove(cur);
          if (first > 1 && buf.len - first + 2 < w) --first;
        }
      }
    } else if (ch == keys_.Key(kHomePosition) || ch == keys_.Key(kMoveUp) ||
               ch == keys_.Key(kRollUp)) {
      cur = 1;
      first = 1;
    } else if (ch == keys_.Key(kMoveDown) || ch == keys_.Key(kRollDown)) {
      cur = buf.len + 1;
      first = FirstForEnd(cur, w);
    } else if (ch == keys_.Key(kFinalPosition)) {
      buf.Clear();
      cur = 1;
      first = 1;
    } else if (ch >= kFirstTextByte) {
      if (!edited) {
        buf.Clear();
        cur = 1;
        first = 1;
      }
      dbcsState = dbcsState != 1 && IsLeadByte(ch) ? 1 : dbcsState == 1 ? 2 : 0;
      bool accept = (buf.len < kCapacity - 1 && cur < kCapacity) ||
                    (buf.len < kCapacity && (buf.len == kCapacity - 1 || cur == kCapacity) &&
                     (dbcsState == 0 || pairOpen));
      if (accept) {
        pairOpen = dbcsState == 1;
        buf.Insert(cur, ch);
        buf.len = cur > buf.len ? cur : buf.len + 1;
        ++cur;
      }
    }

    if (key != 0) {
      if (cur > buf.len) cur = buf.len + 1;
      if (cur < 1) cur = 1;
      if (!pairOpen && buf.Trail(cur)) --cur;
      if (cur < first) first = cur;
      if (cur - first >= w) first = cur - w + 1;
      edited = true;
      keys_.SetCursorOptions(kCursorHidden);
      keys_.CursorOff();
      redraw();
      keys_.CursorOn();
    }
    if (ch == selectKey || ch == closeKey) break;
  }

  keys_.CursorOff();
  while (buf.len > 0 && buf.At(buf.len) == ' ') --buf.len;
  bool confirmed = ch == selectKey;
  if (confirmed) value = buf.Text();
  windows_.CloseWindow();
  console.SetAttribute(kPlainAttribute);
  keys_.SetCursorOptions(kCursorHidden);
  return confirmed;
}

int16_t LineEditor::EditInteger(int x, int y, std::string_view prompt, int16_t value) {
  std::string text = std::to_string(value);
  if (text.size() < kIntegerTextWidth) text.insert(0, kIntegerTextWidth - text.size(), ' ');
  int32_t parsed;
  if (EditLine(x, y, kNumberFieldWidth, text, prompt, "") && ParseLongInteger(text, parsed))
    return static_cast<int16_t>(parsed);
  return value;
}

double LineEditor::EditReal(int x, int y, std::string_view prompt, double value) {
  std::string text = SciText(value, kDialogSciWidth);
  double parsed;
  if (EditLine(x, y, kNumberFieldWidth, text, prompt, "") && ParseReal(text, parsed))
    return parsed;
  return value;
}

}  // namespace addinrt
