#include <string>

#include "addinrt/runtime.h"
#include "addinrt/runtime_records.h"

namespace addinrt {

namespace {
uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 0x20) : c; }
}  // namespace

void Runtime::SetListOptions(uint8_t wrapAround, uint8_t firstLetterSelect, uint8_t pullDown,
                             uint8_t framed) {
  nextListOptions_ = {wrapAround, firstLetterSelect, pullDown, framed};
}

int16_t Runtime::ListSelect(bool displayOnly, uint8_t& doubleClick, int count,
                            const ItemList& items) {
  const int itemWidth = items.width();
  const int cellWidth = itemWidth + 2;
  const int h = currentArea_.height;
  const ListOptions options = currentListOptions_;
  columns_ = currentArea_.width / cellWidth;
  if (columns_ < 1) columns_ = 1;
  if ((current_ - top_) / columns_ >= h) top_ += ((current_ - top_) / columns_ - h + 1) * columns_;

  auto drawScrollMarks = [&] {
    if (!options.framed || h < 1) return;
    const uint16_t frame = currentColors_[ColorSet::kFrame];
    const int edge = currentArea_.column + currentArea_.width;
    console().SetKanji(false);
    WriteAt(edge, currentArea_.row, top_ != 0 ? "\x1E" : "\x96", frame);
    WriteAt(edge, currentArea_.row + h - 1, h * columns_ + top_ < count ? "\x1F" : "\x96", frame);
    console().SetKanji(true);
  };

  auto drawItem = [&](int index, int position, bool highlighted) {
    if (position < 0 || position >= h * columns_) return;
    const int column = currentArea_.column + (position % columns_) * cellWidth;
    const int row = currentArea_.row + position / columns_;
    const ColorSet& colors = currentColors_;
    if (index < 0 || index >= count) {
      WriteAt(column, row, std::string(cellWidth, ' '), colors[ColorSet::kBackGround]);
    } else {
      bool known = index < items.size();
      std::string text = known ? items.Text(index) : std::string();
      bool marked = known && items.Marked(index);
      text.resize(itemWidth + 1, ' ');
      if (!highlighted && !marked) {
        const uint16_t bg = colors[ColorSet::kBackGround];
        // The first character whole, also when it is a double-width one.
        size_t lead = IsLeadByte(static_cast<uint8_t>(text[0])) && text.size() > 1 ? 2 : 1;
        WriteAt(column, row, " ", bg);
        console().SetAttribute(options.firstLetterSelect ? colors[ColorSet::kFirstLetter] : bg);
        console().Write(std::string_view(text).substr(0, lead));
        console().SetAttribute(bg);
        console().Write(std::string_view(text).substr(lead));
      } else {
        int word = highlighted ? (marked ? ColorSet::kMarkedBar : ColorSet::kSelectBar)
                               : ColorSet::kMarkedEntry;
        WriteAt(column, row, " " + text, colors[word]);
      }
    }
    drawScrollMarks();
  };

  auto drawAll = [&] {
    for (int row = 0; row < h; ++row)
      for (int position = 0; position < columns_; ++position)
        drawItem(top_ + row * columns_ + position, row * columns_ + position, false);
    drawScrollMarks();
  };

  drawAll();
  drawItem(current_, current_ - top_, true);
  if (displayOnly) {
    console().SetAttribute(0x000F);
    return static_cast<int16_t>(current_);
  }

  const uint8_t selectKey = Key(kSelectMenu), closeKey = Key(kCloseWindow);
  const uint8_t leftKey = Key(kMoveLeft), rightKey = Key(kMoveRight);
  uint8_t ch = 0;
  for (;;) {
    SetCursorOptions(0xC2);
    const int rememberedCurrent = current_, rememberedTop = top_;
    CallHostService(kServiceList, static_cast<uint16_t>(columns_), static_cast<uint16_t>(count));
    uint16_t key = memory().Word(Word(runtime_word::kKey));
    doubleClick = memory().Byte(Word(runtime_word::kDoubleClick));
    bool shift = doubleClick != 0, ctrl = false, grph = false;
    PollKey(key, shift, ctrl, grph);
    doubleClick = shift ? 1 : 0;
    uint8_t scan;
    TranslateKey(key, ch, scan);
    ch = Upper(ch);

    if (count > 0) {
      const int last = count - 1;
      const int page = h * columns_;
      if (ch == Key(kMoveUp)) {
        if (current_ >= columns_) {
          current_ -= columns_;
        } else if (options.wrapAround) {
          if (last % columns_ < current_) current_ = last;
          else current_ += last - last % columns_;
        }
      } else if (ch == Key(kMoveDown)) {
        if (current_ < count - columns_) current_ += columns_;
        else if ((count - top_ - 1) / columns_ >= h) top_ += columns_;
        else if (options.wrapAround) current_ = current_ % columns_;
      } else if (ch == leftKey) {
        if (!options.pullDown) {
          if (current_ > 0) --current_;
          else if (options.wrapAround) current_ = last;
        }
      } else if (ch == rightKey) {
        if (!options.pullDown) {
          if (current_ < last) ++current_;
          else if (options.wrapAround) current_ = 0;
        }
      } else if (ch == Key(kHomePosition)) {
        current_ = 0;
      } else if (ch == Key(kFinalPosition)) {
        current_ = last;
      } else if (ch == Key(kRollDown)) {
        const int lastRow = last - last % columns_;
        if (lastRow - (2 * h - 1) * columns_ >= top_) {
          current_ += page;
          top_ += page;
        } else {
          current_ = current_ % columns_ + lastRow;
          if (current_ >= count) current_ -= columns_;
          top_ = lastRow - (h - 1) * columns_;
          if (top_ < 0) top_ = 0;
        }
      } else if (ch == Key(kRollUp)) {
        if (page <= top_) {
          current_ -= page;
          top_ -= page;
        } else {
          current_ = current_ % columns_;
          top_ = 0;
        }
      } else if (ch >= 0x20 && ch <= 0x7F) {
        // The next item with this initial; the current one comes last.
        int index = current_;
        for (int k = 0; k <= count; ++k) {
          ++index;
          if (index < 0 || index > last) index = 0;
          if (index < items.size() && Upper(items.data()[index * (itemWidth + 1) + 1]) == ch) {
            current_ = index;
            if (options.firstLetterSelect) ch = selectKey;
            break;
          }
        }
      }
    }

    if (key != 0) {
      if (current_ < 0) current_ = 0;
      if (current_ >= count) {
        current_ = rememberedCurrent;
        top_ = rememberedTop;
      }
      CursorOff();
      drawItem(rememberedCurrent, rememberedCurrent - rememberedTop, false);
      if (h >= 1) {
        while ((current_ - top_) / columns_ >= h) top_ += columns_;
        while (current_ < top_) top_ -= columns_;
      }
      if (top_ != rememberedTop) drawAll();
      drawItem(current_, current_ - top_, true);
      CursorOn();
    }
    if (ch == selectKey || ch == closeKey) break;
    if (options.pullDown && (ch == leftKey || ch == rightKey)) break;
  }
  CursorOff();

  int16_t result = -1;
  if (count > 0) {
    if (ch == selectKey) result = static_cast<int16_t>(current_);
    else if (ch == closeKey) result = -1;
    else if (ch == leftKey) result = -2;
    else if (ch == rightKey) result = -3;
  }
  console().SetAttribute(0x000F);
  return result;
}

int16_t Runtime::MenuSelect(int x, int y, int columns, int rows, int itemWidth, int first,
                            int count, const ItemList& items, std::string_view upper,
                            std::string_view lower) {
  OpenWindow(x, y, columns * (itemWidth + 2), rows);
  top_ = 0;
  current_ = first;
  DrawWindowFrame(upper, lower);
  uint8_t scratch = 0;
  int16_t r = ListSelect(false, scratch, count, items);
  CloseWindow();
  return r;
}

void Runtime::MenuOpen(int x, int y, int columns, int rows, int itemWidth, int first, int count) {
  OpenWindow(x, y, columns * (itemWidth + 2), rows);
  menus_.push_back({rows, itemWidth, count});
  top_ = 0;
  current_ = first;
}

int16_t Runtime::MenuRun(const ItemList& items, std::string_view upper, std::string_view lower) {
  if (menus_.empty()) return -1;
  DrawWindowFrame(upper, lower);
  uint8_t scratch = 0;
  return ListSelect(false, scratch, menus_.back().count, items);
}

void Runtime::MenuShow(int top, int current, const ItemList& items, std::string_view upper,
                       std::string_view lower) {
  if (menus_.empty()) return;
  DrawWindowFrame(upper, lower);
  top_ = top;
  current_ = current;
  uint8_t scratch = 0;
  ListSelect(true, scratch, menus_.back().count, items);
}

void Runtime::MenuClose() {
  if (!menus_.empty()) menus_.pop_back();
  CloseWindow();
}

uint8_t Runtime::PromptChoice(int x, int y, std::string_view prompt, std::string_view upper,
                              std::string_view lower, const CharSet& allowed) {
  OpenWindow(x, y, static_cast<int>(prompt.size()) + 2, 1);
  DrawWindowFrame(upper, lower);
  std::string row = " " + std::string(prompt) + " ";
  WriteAt(currentArea_.column, currentArea_.row, row, currentColors_[ColorSet::kBackGround]);
  console().SetAttribute(0x000F);
  uint8_t ch = 0;
  do {
    SetCursorOptions(0xC2);
    CallHostService(kServicePromptRow, 0, 0);
    uint16_t key = memory().Word(Word(runtime_word::kKey));
    bool shift = false, ctrl = false, grph = false;
    PollKey(key, shift, ctrl, grph);
    uint8_t scan;
    TranslateKey(key, ch, scan);
  } while (!allowed.test(ch));
  CursorOff();
  CloseWindow();
  return ch;
}

}  // namespace addinrt
