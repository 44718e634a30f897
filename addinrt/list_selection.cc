#include "addinrt/list_selection.h"

#include <string>
#include <string_view>

#include "addinrt/sjis_text.h"

namespace addinrt {

namespace {

// On the right frame line of a list: more items above, more below.
constexpr char kScrollUpMark = '\x1E', kScrollDownMark = '\x1F';
// The characters a first-letter search looks for.
constexpr uint8_t kFirstLetterLow = 0x20, kFirstLetterHigh = 0x7F;

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 0x20) : c; }

}  // namespace

const KeyAction<ListSelection> ListSelection::kKeyMoves[] = {
    {kMoveUp, &ListSelection::MoveUp},         {kMoveDown, &ListSelection::MoveDown},
    {kMoveLeft, &ListSelection::MoveLeft},     {kMoveRight, &ListSelection::MoveRight},
    {kHomePosition, &ListSelection::MoveHome}, {kFinalPosition, &ListSelection::MoveEnd},
    {kRollDown, &ListSelection::RollDown},     {kRollUp, &ListSelection::RollUp},
};

ListSelection::ListSelection(pc98::Console& console, HostLink& link, KeyInput& keys, WindowStack& windows, int count,
                             const ItemList& items)
    : console_(console),
      link_(link),
      keys_(keys),
      windows_(windows),
      items_(items),
      count_(count),
      itemWidth_(items.width()),
      cellWidth_(items.width() + 2),
      area_(windows.currentArea()),
      colors_(windows.currentColors()),
      rows_(windows.currentArea().height),
      options_(windows.currentListOptions()),
      pos_(windows.listPosition()) {
  pos_.columns = area_.width / cellWidth_;
  if (pos_.columns < 1) pos_.columns = 1;
  if ((pos_.current - pos_.top) / pos_.columns >= rows_)
    pos_.top += ((pos_.current - pos_.top) / pos_.columns - rows_ + 1) * pos_.columns;
}

int16_t ListSelection::Run(bool displayOnly, uint8_t& doubleClick) {
  DrawAll();
  DrawItem(pos_.current, pos_.current - pos_.top, true);
  if (displayOnly) {
    console_.SetAttribute(kPlainAttribute);
    return static_cast<int16_t>(pos_.current);
  }

  const uint8_t selectKey = keys_.Key(kSelectMenu), closeKey = keys_.Key(kCloseWindow);
  const uint8_t leftKey = keys_.Key(kMoveLeft), rightKey = keys_.Key(kMoveRight);
  uint8_t ch = 0;
  for (;;) {
    keys_.SetCursorOptions(kCursorHiddenSecondForm);
    const int rememberedCurrent = pos_.current, rememberedTop = pos_.top;
    link_.CallHostService(kServiceList, static_cast<uint16_t>(pos_.columns), static_cast<uint16_t>(count_),
                          windows_.serviceWindow(), pos_);
    const WaitedKey waited = keys_.KeyAfterService();
    doubleClick = waited.shift ? 1 : 0;
    ch = Upper(waited.ch);

    if (count_ > 0 && !RunKeyAction(keys_, kKeyMoves, ch, *this) && ch >= kFirstLetterLow && ch <= kFirstLetterHigh &&
        FindInitial(ch) && options_.firstLetterSelect) {
      ch = selectKey;
    }
    if (waited.key != 0) Settle(rememberedCurrent, rememberedTop);
    if (ch == selectKey || ch == closeKey) break;
    if (options_.pullDown && (ch == leftKey || ch == rightKey)) break;
  }
  keys_.CursorOff();

  int16_t result = -1;
  if (count_ > 0) {
    if (ch == selectKey)
      result = static_cast<int16_t>(pos_.current);
    else if (ch == closeKey)
      result = -1;
    else if (ch == leftKey)
      result = -2;
    else if (ch == rightKey)
      result = -3;
  }
  console_.SetAttribute(kPlainAttribute);
  return result;
}

// ---- Drawing ----------------------------------------------------------------------

void ListSelection::DrawAll() {
  for (int row = 0; row < rows_; ++row)
    for (int position = 0; position < pos_.columns; ++position)
      DrawItem(pos_.top + row * pos_.columns + position, row * pos_.columns + position, false);
  DrawScrollMarks();
}

void ListSelection::DrawItem(int index, int position, bool highlighted) {
  if (position < 0 || position >= rows_ * pos_.columns) return;
  const int column = area_.column + (position % pos_.columns) * cellWidth_;
  const int row = area_.row + position / pos_.columns;
  if (index < 0 || index >= count_) {
    windows_.WriteAt(column, row, std::string(cellWidth_, ' '), colors_[ColorSet::kBackGround]);
  } else {
    const bool known = index < items_.size();
    std::string text = known ? items_.Text(index) : std::string();
    const bool marked = known && items_.Marked(index);
    text.resize(itemWidth_ + 1, ' ');
    if (!highlighted && !marked) {
      const uint16_t bg = colors_[ColorSet::kBackGround];
      // The first character whole, also when it is a double-width one.
      const size_t lead = IsLeadByte(static_cast<uint8_t>(text[0])) && text.size() > 1 ? 2 : 1;
      windows_.WriteAt(column, row, " ", bg);
      console_.SetAttribute(options_.firstLetterSelect ? colors_[ColorSet::kFirstLetter] : bg);
      console_.Write(std::string_view(text).substr(0, lead));
      console_.SetAttribute(bg);
      console_.Write(std::string_view(text).substr(lead));
    } else {
      const int word = highlighted ? (marked ? ColorSet::kMarkedBar : ColorSet::kSelectBar) : ColorSet::kMarkedEntry;
      windows_.WriteAt(column, row, " " + text, colors_[word]);
    }
  }
  DrawScrollMarks();
}

void ListSelection::DrawScrollMarks() {
  if (!options_.framed || rows_ < 1) return;
  const uint16_t frame = colors_[ColorSet::kFrame];
  const int edge = area_.column + area_.width;
  const bool above = pos_.top != 0, below = page() + pos_.top < count_;
  console_.SetKanji(false);
  windows_.WriteAt(edge, area_.row, std::string(1, above ? kScrollUpMark : frame_char::kVertical), frame);
  windows_.WriteAt(edge, area_.row + rows_ - 1, std::string(1, below ? kScrollDownMark : frame_char::kVertical), frame);
  console_.SetKanji(true);
}

// ---- Moving -----------------------------------------------------------------------

void ListSelection::MoveUp() {
  if (pos_.current >= pos_.columns) {
    pos_.current -= pos_.columns;
  } else if (options_.wrapAround) {
    if (last() % pos_.columns < pos_.current)
      pos_.current = last();
    else
      pos_.current += last() - last() % pos_.columns;
  }
}

void ListSelection::MoveDown() {
  if (pos_.current < count_ - pos_.columns)
    pos_.current += pos_.columns;
  else if ((count_ - pos_.top - 1) / pos_.columns >= rows_)
    pos_.top += pos_.columns;
  else if (options_.wrapAround)
    pos_.current = pos_.current % pos_.columns;
}

void ListSelection::MoveLeft() {
  if (options_.pullDown) return;  // the key leaves the pull-down instead
  if (pos_.current > 0)
    --pos_.current;
  else if (options_.wrapAround)
    pos_.current = last();
}

void ListSelection::MoveRight() {
  if (options_.pullDown) return;
  if (pos_.current < last())
    ++pos_.current;
  else if (options_.wrapAround)
    pos_.current = 0;
}

void ListSelection::MoveHome() { pos_.current = 0; }

void ListSelection::MoveEnd() { pos_.current = last(); }

void ListSelection::RollDown() {
  const int lastRow = last() - last() % pos_.columns;
  if (lastRow - (2 * rows_ - 1) * pos_.columns >= pos_.top) {
    pos_.current += page();
    pos_.top += page();
  } else {
    pos_.current = pos_.current % pos_.columns + lastRow;
    if (pos_.current >= count_) pos_.current -= pos_.columns;
    pos_.top = lastRow - (rows_ - 1) * pos_.columns;
    if (pos_.top < 0) pos_.top = 0;
  }
}

void ListSelection::RollUp() {
  if (page() <= pos_.top) {
    pos_.current -= page();
    pos_.top -= page();
  } else {
    pos_.current = pos_.current % pos_.columns;
    pos_.top = 0;
  }
}

bool ListSelection::FindInitial(uint8_t ch) {
  int index = pos_.current;
  for (int k = 0; k <= count_; ++k) {
    ++index;
    if (index < 0 || index > last()) index = 0;
    if (index < items_.size() && Upper(items_.data()[index * (itemWidth_ + 1) + 1]) == ch) {
      pos_.current = index;
      return true;
    }
  }
  return false;
}

void ListSelection::Settle(int rememberedCurrent, int rememberedTop) {
  if (pos_.current < 0) pos_.current = 0;
  if (pos_.current >= count_) {
    pos_.current = rememberedCurrent;
    pos_.top = rememberedTop;
  }
  keys_.CursorOff();
  DrawItem(rememberedCurrent, rememberedCurrent - rememberedTop, false);
  if (rows_ >= 1) {
    while ((pos_.current - pos_.top) / pos_.columns >= rows_) pos_.top += pos_.columns;
    while (pos_.current < pos_.top) pos_.top -= pos_.columns;
  }
  if (pos_.top != rememberedTop) DrawAll();
  DrawItem(pos_.current, pos_.current - pos_.top, true);
  keys_.CursorOn();
}

}  // namespace addinrt
