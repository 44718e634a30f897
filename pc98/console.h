#ifndef PC98_CONSOLE_H_
#define PC98_CONSOLE_H_

#include <cstdint>
#include <string_view>

#include "pc98/memory.h"
#include "pc98/text_screen.h"

namespace pc98 {

class Clock;

// The PC-98 console layer over text memory: text at the cursor in the
// current attribute, a kanji switch, cursor options, the text mode, bell.
class Console {
 public:
  Console(Memory& memory, Clock& clock, bool hiRes);

  // The screen hardware: normal or high resolution.
  const ScreenGeometry& geometry() const { return geometry_; }
  bool hiRes() const { return hiRes_; }

  // Cursor position, 1-based. Positions outside the screen are clamped.
  void GotoXY(int col, int row);
  int cursorColumn() const { return col_; }
  int cursorRow() const { return row_; }

  void SetAttribute(uint16_t word) { attribute_ = word; }
  uint16_t attribute() const { return attribute_; }

  // On: a byte 81h..9Fh or E0h..FCh followed by another byte is one
  // double-width character in two cells. Off: every byte is one cell.
  void SetKanji(bool on) { kanji_ = on; }
  bool kanji() const { return kanji_; }

  // Writes the bytes at the cursor as characters in the current attribute;
  // 07h rings the bell instead. The cursor moves on; past column 80 it goes
  // to column 1 of the next row, and it stays on the last row (glyph writes
  // never scroll). A double-width character that does not fit in the row
  // goes to the next row.
  void Write(std::string_view bytes);
  // Line end: column 1 of the next row; at the last row the screen scrolls
  // up by one row.
  void NewLine();
  // Every cell a blank in the current attribute; the cursor home.
  void ClearScreen();

  // Cursor options, changed group by group: request bit 1 takes bits 0-1,
  // bit 7 takes bits 6-7, bit 12 takes bits 8-12. Bit 0: cursor shown.
  void SetCursorOptions(uint16_t request);
  uint16_t cursorOptions() const { return cursorOptions_; }
  bool cursorShown() const { return (cursorOptions_ & 1) != 0; }

  // Text mode: low two bits 1 = 20 lines, 2 = 25, 3 = 31 (0 refused, 3
  // refused on the normal screen, 1 on the high-resolution one; a refused
  // mode changes nothing); bit 8 keeps the function-key line shown; bit 9
  // only when supported (this machine does not support it, so it is
  // ignored). Answers false when refused.
  bool SelectTextMode(uint16_t mode);
  int textLines() const { return textLines_; }
  bool functionKeyLine() const { return functionKeyLine_; }

  void Bell() { ++bells_; }
  int bells() const { return bells_; }

  // Counts every write to text memory made through the console (for
  // front-ends that redraw; they also diff memory, since others write it
  // directly).
  uint64_t writes() const { return writes_; }

  // What the console holds besides text memory (a machine's restore point).
  struct State {
    int col, row;
    uint16_t attribute;
    bool kanji;
    uint16_t cursorOptions;
    int textLines;
    bool functionKeyLine;
    int bells;
    uint64_t writes;
    friend bool operator==(const State&, const State&) = default;
  };
  State Save() const {
    return {col_, row_, attribute_, kanji_, cursorOptions_, textLines_, functionKeyLine_, bells_, writes_};
  }
  void Restore(const State& s);

 private:
  void PutCell(uint16_t charWord, uint8_t attr);  // attr: AttributeByte of the current attribute
  void Advance();
  Memory& memory_;
  Clock& clock_;
  bool hiRes_;
  ScreenGeometry geometry_;
  int col_ = 1, row_ = 1;
  uint16_t attribute_ = 0x000F;
  bool kanji_ = true;
  uint16_t cursorOptions_ = 0x0001;
  int textLines_;
  bool functionKeyLine_ = false;
  int bells_ = 0;
  uint64_t writes_ = 0;
};

}  // namespace pc98

#endif  // PC98_CONSOLE_H_
