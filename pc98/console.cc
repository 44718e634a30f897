#include "pc98/console.h"

#include <algorithm>
#include <vector>

#include "pc98/text_screen.h"
#include "util/shift_jis.h"

namespace pc98 {

Console::Console(Memory& memory, Clock& clock, bool hiRes)
    : memory_(memory),
      clock_(clock),
      hiRes_(hiRes),
      geometry_(hiRes ? kHiResScreen : kNormalScreen),
      textLines_(geometry_.lines) {}

void Console::Restore(const State& s) {
  col_ = s.col;
  row_ = s.row;
  attribute_ = s.attribute;
  kanji_ = s.kanji;
  cursorOptions_ = s.cursorOptions;
  textLines_ = s.textLines;
  functionKeyLine_ = s.functionKeyLine;
  bells_ = s.bells;
  writes_ = s.writes;
}

void Console::GotoXY(int col, int row) {
  col_ = std::clamp(col, 1, geometry_.columns);
  row_ = std::clamp(row, 1, geometry_.lines);
}

void Console::PutCell(uint16_t charWord, uint8_t attr) {
  memory_.SetWord(geometry_.CharCell(col_, row_), charWord);
  // The display reads only the low byte of the attribute word.
  memory_.SetWord(geometry_.AttrCell(col_, row_), attr);
  ++writes_;
}

void Console::Advance() {
  if (++col_ > geometry_.columns) {
    col_ = 1;
    if (row_ < geometry_.lines) ++row_;
  }
}

void Console::Write(std::string_view bytes) {
  const uint8_t attr = AttributeByte(attribute_);  // once, not a cell at a time
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b == 0x07) {
      Bell();
      continue;
    }
    // The kanji switch pairs the code page's lead bytes (81h-9Fh, E0h-FCh).
    if (kanji_ && util::IsCp932LeadByte(b) && i + 1 < bytes.size()) {
      if (col_ == geometry_.columns) Advance();
      DoubleCell cells = SjisToCells(b, static_cast<uint8_t>(bytes[++i]));
      PutCell(cells.left, attr);
      Advance();
      PutCell(cells.right, attr);
      Advance();
      continue;
    }
    PutCell(b, attr);
    Advance();
  }
}

void Console::NewLine() {
  col_ = 1;
  if (row_ < geometry_.lines) {
    ++row_;
    return;
  }
  const int rowBytes = geometry_.columns * 2;
  const size_t moved = static_cast<size_t>(rowBytes) * (geometry_.lines - 1);
  std::vector<uint8_t> plane(moved);
  for (uint16_t seg : {geometry_.charSeg, geometry_.attrSeg}) {
    memory_.Read(FarPtr{seg, static_cast<uint16_t>(rowBytes)}, plane.data(), moved);
    memory_.Write(FarPtr{seg, 0}, plane.data(), moved);
  }
  const uint8_t attr = AttributeByte(attribute_);
  for (int c = 1; c <= geometry_.columns; ++c) {
    memory_.SetWord(geometry_.CharCell(c, geometry_.lines), 0x0020);
    memory_.SetWord(geometry_.AttrCell(c, geometry_.lines), attr);
  }
  writes_ += static_cast<uint64_t>(geometry_.columns) * geometry_.lines;
}

void Console::ClearScreen() {
  const uint8_t attr = AttributeByte(attribute_);
  for (row_ = 1; row_ <= geometry_.lines; ++row_) {
    for (col_ = 1; col_ <= geometry_.columns; ++col_) PutCell(0x0020, attr);
  }
  col_ = row_ = 1;
}

void Console::SetCursorOptions(uint16_t request) {
  auto take = [&](uint16_t mask) {
    cursorOptions_ = static_cast<uint16_t>((cursorOptions_ & ~mask) | (request & mask));
  };
  if (request & 0x0002) take(0x0003);
  if (request & 0x0080) take(0x00C0);
  if (request & 0x1000) take(0x1F00);
}

bool Console::SelectTextMode(uint16_t mode) {
  static constexpr int kLines[] = {0, 20, 25, 31};
  const int select = mode & 0x3;
  if (select == 0 || (select == 3 && !hiRes_) || (select == 1 && hiRes_)) return false;
  textLines_ = kLines[select];
  functionKeyLine_ = (mode & 0x0100) != 0;
  // Bit 9 asks for a display switch this machine does not have.
  return true;
}

}  // namespace pc98
