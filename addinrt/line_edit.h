#ifndef ADDINRT_LINE_EDIT_H_
#define ADDINRT_LINE_EDIT_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "addinrt/host_link.h"
#include "addinrt/key_input.h"
#include "addinrt/windows.h"
#include "pc98/console.h"

namespace addinrt {

// The editor's 255 positions (from 1); positions after the text are blanks.
// Every access is checked, whatever position comes back from HostService.
class EditBuffer {
 public:
  static constexpr int kCapacity = 255;

  explicit EditBuffer(std::string_view text);

  uint8_t At(int pos) const { return pos >= 1 && pos <= kCapacity ? bytes_[pos] : ' '; }
  bool Trail(int pos) const;
  std::string Text() const { return std::string(reinterpret_cast<const char*>(&bytes_[1]), len); }
  std::string Bytes(int from, int count) const;
  void Clear();
  // Removes the byte at pos; position 255 becomes a blank.
  void Remove(int pos);
  // Moves pos .. 254 one to the right (losing 255) and puts c at pos.
  void Insert(int pos, uint8_t c);

  int len = 0;

 private:
  std::array<uint8_t, kCapacity + 2> bytes_{};
};

// One call of LineEditor::EditLine in the window it opened: the text, the
// cursor and the first position shown, moved and changed by the keys
// until one confirms or cancels.
class LineEdit {
 public:
  LineEdit(pc98::Console& console, HostLink& link, KeyInput& keys, WindowStack& windows, int width,
           std::string_view text);

  // True when confirmed; text() is then the text without trailing blanks.
  bool Run();
  std::string text() const { return buf_.Text(); }

 private:
  void Redraw();
  void MoveLeft();
  void MoveRight();
  void BackSpace();
  void Delete();
  void ToStart();
  void ToEnd();
  void ClearText();
  // A character typed: inserted, the first one over the initial text.
  void Insert(uint8_t ch);
  // After a key: the cursor back in the text, off a second byte, in sight.
  void Settle();

  // The edits the keys of the key map make, in the order they are tried.
  static const KeyAction<LineEdit> kKeyEdits[];

  pc98::Console& console_;
  HostLink& link_;
  KeyInput& keys_;
  WindowStack& windows_;
  const int width_;  // cells of the visible part
  EditBuffer buf_;
  int cur_;              // the cursor
  int first_;            // the position shown in the first text cell
  bool edited_ = false;  // a key came: the initial text is no longer marked
  int dbcsState_ = 0;    // 1 after a typed lead byte, 2 after its second byte
  bool pairOpen_ = false;
};

}  // namespace addinrt

#endif  // ADDINRT_LINE_EDIT_H_
