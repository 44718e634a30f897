#include <array>
#include <string>

#include "addinrt/runtime.h"
#include "addinrt/number_text.h"
#include "addinrt/runtime_records.h"

namespace addinrt {

namespace {

constexpr int kCapacity = 255;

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

bool Runtime::EditLine(int x, int y, int w, std::string& value, std::string_view upper,
                       std::string_view lower) {
  if (w < 1) w = 1;
  OpenWindow(x, y, w + 2, 1);
  DrawWindowFrame(upper, lower);
  FlushKeyboard();

  // The window's list position words carry the editor's first shown
  // position (top) and cursor (current) through HostService.
  EditBuffer buf(value);
  int& cur = current_;
  int& first = top_;
  cur = buf.len + 1;
  first = FirstForEnd(cur, w);
  bool edited = false;
  int dbcsState = 0;
  bool pairOpen = false;
  console().SetKanji(true);

  auto redraw = [&] {
    const uint16_t bg = currentColors_[ColorSet::kBackGround];
    const uint16_t initial = currentColors_[ColorSet::kMarkedEntry];
    const int col = currentArea_.column, row = currentArea_.row;
    SetCursorOptions(0x02);
    // A half character at either edge of the visible part shows as a blank.
    std::string shown = buf.Bytes(first, w);
    if (buf.Trail(first)) shown[0] = ' ';
    if (first + w <= 256 && buf.Trail(first + w)) shown[w - 1] = ' ';
    WriteAt(col, row, first != 1 ? "\x1D" : " ", bg);
    if (!edited) {
      if (buf.len < w) {
        console().SetAttribute(initial);
        console().Write(shown.substr(0, buf.len));
        console().SetAttribute(bg);
        console().Write(std::string(w - buf.len, ' '));
      } else {
        console().SetAttribute(initial);
        console().Write(shown.substr(0, w - 1));
      }
    } else {
      console().SetAttribute(bg);
      console().Write(shown);
    }
    console().SetAttribute(bg);
    console().Write(" ");
    WriteAt(col + w + 1, row, buf.len - first >= w ? "\x1C" : " ", bg);
    console().GotoXY(col + 1 + cur - first, row);
  };
  redraw();

  const uint8_t selectKey = Key(kSelectMenu), closeKey = Key(kCloseWindow);
  uint8_t ch = 0;
  for (;;) {
    SetCursorOptions(0xC3);
    CallHostService(kServiceLineEdit, 0, 0);
    uint16_t key = memory().Word(Word(runtime_word::kKey));
    bool shift = false, ctrl = false, grph = false;
    PollKey(key, shift, ctrl, grph);
    uint8_t scan;
    TranslateKey(key, ch, scan);

    if (ch == Key(kMoveLeft)) {
      if (cur > 1) {
        --cur;
        if (buf.Trail(cur)) --cur;
      }
    } else if (ch == Key(kMoveRight)) {
      if (cur <= buf.len) {
        ++cur;
        if (cur <= buf.len && buf.Trail(cur)) ++cur;
      }
    } else if (ch == Key(kBackSpace)) {
      if (cur > 1) {
        int n = buf.Trail(cur - 1) ? 2 : 1;
        for (int i = 0; i < n; ++i) {
          --cur;
          if (cur <= buf.len) --buf.len;
          if ((first > 1 && buf.len - first + 2 < w) || cur < first) --first;
          buf.Remove(cur);
        }
      }
    } else if (ch == Key(kDelete)) {
      if (cur <= buf.len) {
        int n = IsLeadByte(buf.At(cur)) ? 2 : 1;
        for (int i = 0; i < n && cur <= buf.len; ++i) {
          --buf.len;
          buf.Remove(cur);
          if (first > 1 && buf.len - first + 2 < w) --first;
        }
      }
    } else if (ch == Key(kHomePosition) || ch == Key(kMoveUp) || ch == Key(kRollUp)) {
      cur = 1;
      first = 1;
    } else if (ch == Key(kMoveDown) || ch == Key(kRollDown)) {
      cur = buf.len + 1;
      first = FirstForEnd(cur, w);
    } else if (ch == Key(kFinalPosition)) {
      buf.Clear();
      cur = 1;
      first = 1;
    } else if (ch >= 0x20) {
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
      SetCursorOptions(0x02);
      CursorOff();
      redraw();
      CursorOn();
    }
    if (ch == selectKey || ch == closeKey) break;
  }

  CursorOff();
  while (buf.len > 0 && buf.At(buf.len) == ' ') --buf.len;
  bool confirmed = ch == selectKey;
  if (confirmed) value = buf.Text();
  CloseWindow();
  console().SetAttribute(0x000F);
  SetCursorOptions(0x02);
  return confirmed;
}

int16_t Runtime::EditInteger(int x, int y, std::string_view prompt, int16_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  int32_t parsed;
  if (EditLine(x, y, 25, text, prompt, "") && ParseLongInteger(text, parsed))
    return static_cast<int16_t>(parsed);
  return value;
}

double Runtime::EditReal(int x, int y, std::string_view prompt, double value) {
  std::string text = SciText(value, kDialogSciWidth);
  double parsed;
  if (EditLine(x, y, 25, text, prompt, "") && ParseReal(text, parsed)) return parsed;
  return value;
}

}  // namespace addinrt
