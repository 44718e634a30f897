#include "addinrt/lists.h"

#include <algorithm>
#include <string>

#include "addinrt/sjis_text.h"
#include "util/shift_jis.h"

namespace addinrt {

namespace {

// On the right frame line of a list: more items above, more below.
constexpr char kScrollUpMark = '\x1E', kScrollDownMark = '\x1F';
// The characters a first-letter search looks for.
constexpr uint8_t kFirstLetterLow = 0x20, kFirstLetterHigh = 0x7F;

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 0x20) : c; }

}  // namespace

CharSet CharsOf(std::string_view chars) {
  CharSet set;
  for (char c : chars) set.set(static_cast<uint8_t>(c));
  return set;
}

CharSet CharRange(uint8_t first, uint8_t last) {
  CharSet set;
  for (int c = first; c <= last; ++c) set.set(c);
  return set;
}

Lists::Lists(pc98::Machine& machine, HostLink& link, KeyInput& keys, WindowStack& windows)
    : machine_(machine), link_(link), keys_(keys), windows_(windows) {}

void Lists::SetListOptions(uint8_t wrapAround, uint8_t firstLetterSelect, uint8_t pullDown,
                           uint8_t framed) {
  windows_.nextListOptions() = {wrapAround, firstLetterSelect, pullDown, framed};
}

int16_t Lists::ListSelect(bool displayOnly, uint8_t& doubleClick, int count,
                          const ItemList& items) {
  const int itemWidth = items.width();
  const int cellWidth = itemWidth + 2;
  const ScreenArea& area = windows_.currentArea();
  const ColorSet& colors = windows_.currentColors();
  const int h = area.height;
  const ListOptions options = windows_.currentListOptions();
  pc98::Console& console = machine_.console();
  ListPosition& pos = windows_.listPosition();
  pos.columns = area.width / cellWidth;
  if (pos.columns < 1) pos.columns = 1;
  if ((pos.current - pos.top) / pos.columns >= h)
    pos.top += ((pos.current - pos.top) / pos.columns - h + 1) * pos.columns;

  auto drawScrollMarks = [&] {
    if (!options.framed || h < 1) return;
    const uint16_t frame = colors[ColorSet::kFrame];
    const int edge = area.column + area.width;
    const bool above = pos.top != 0, below = h * pos.columns + pos.top < count;
    console.SetKanji(false);
    windows_.WriteAt(edge, area.row, std::string(1, above ? kScrollUpMark : frame_char::kVertical),
                     frame);
    windows_.WriteAt(edge, area.row + h - 1,
                     std::string(1, below ? kScrollDownMark : frame_char::kVertical), frame);
    console.SetKanji(true);
  };

  auto drawItem = [&](int index, int position, bool highlighted) {
    if (position < 0 || position >= h * pos.columns) return;
    const int column = area.column + (position % pos.columns) * cellWidth;
    const int row = area.row + position / pos.columns;
    if (index < 0 || index >= count) {
      windows_.WriteAt(column, row, std::string(cellWidth, ' '), colors[ColorSet::kBackGround]);
    } else {
      bool known = index < items.size();
      std::string text = known ? items.Text(index) : std::string();
      bool marked = known && items.Marked(index);
      text.resize(itemWidth + 1, ' ');
      if (!highlighted && !marked) {
        const uint16_t bg = colors[ColorSet::kBackGround];
        // The first character whole, also when it is a double-width one.
        size_t lead = IsLeadByte(static_cast<uint8_t>(text[0])) && text.size() > 1 ? 2 : 1;
        windows_.WriteAt(column, row, " ", bg);
        console.SetAttribute(options.firstLetterSelect ? colors[ColorSet::kFirstLetter] : bg);
        console.Write(std::string_view(text).substr(0, lead));
        console.SetAttribute(bg);
        console.Write(std::string_view(text).substr(lead));
      } else {
        int word = highlighted ? (marked ? ColorSet::kMarkedBar : ColorSet::kSelectBar)
                               : ColorSet::kMarkedEntry;
        windows_.WriteAt(column, row, " " + text, colors[word]);
      }
    }
    drawScrollMarks();
  };

  auto drawAll = [&] {
    for (int row = 0; row < h; ++row)
      for (int position = 0; position < pos.columns; ++position)
        drawItem(pos.top + row * pos.columns + position, row * pos.columns + position, false);
    drawScrollMarks();
  };

  drawAll();
  drawItem(pos.current, pos.current - pos.top, true);
  if (displayOnly) {
    console.SetAttribute(kPlainAttribute);
    return static_cast<int16_t>(pos.current);
  }

  const uint8_t selectKey = keys_.Key(kSelectMenu), closeKey = keys_.Key(kCloseWindow);
  const uint8_t leftKey = keys_.Key(kMoveLeft), rightKey = keys_.Key(kMoveRight);
  uint8_t ch = 0;
  for (;;) {
    keys_.SetCursorOptions(kCursorHiddenSecondForm);
    const int rememberedCurrent = pos.current, rememberedTop = pos.top;
    link_.CallHostService(kServiceList, static_cast<uint16_t>(pos.columns),
                          static_cast<uint16_t>(count), windows_.serviceWindow(), pos);
    const WaitedKey waited = keys_.KeyAfterService();
    const uint16_t key = waited.key;
    doubleClick = waited.shift ? 1 : 0;
    ch = Upper(waited.ch);

    if (count > 0) {
      const int last = count - 1;
      const int page = h * pos.columns;
      if (ch == keys_.Key(kMoveUp)) {
        if (pos.current >= pos.columns) {
          pos.current -= pos.columns;
        } else if (options.wrapAround) {
          if (last % pos.columns < pos.current) pos.current = last;
          else pos.current += last - last % pos.columns;
        }
      } else if (ch == keys_.Key(kMoveDown)) {
        if (pos.current < count - pos.columns) pos.current += pos.columns;
        else if ((count - pos.top - 1) / pos.columns >= h) pos.top += pos.columns;
        else if (options.wrapAround) pos.current = pos.current % pos.columns;
      } else if (ch == leftKey) {
        if (!options.pullDown) {
          if (pos.current > 0) --pos.current;
          else if (options.wrapAround) pos.current = last;
        }
      } else if (ch == rightKey) {
        if (!options.pullDown) {
          if (pos.current < last) ++pos.current;
          else if (options.wrapAround) pos.current = 0;
        }
      } else if (ch == keys_.Key(kHomePosition)) {
        pos.current = 0;
      } else if (ch == keys_.Key(kFinalPosition)) {
        pos.current = last;
      } else if (ch == keys_.Key(kRollDown)) {
        const int lastRow = last - last % pos.columns;
        if (lastRow - (2 * h - 1) * pos.columns >= pos.top) {
          pos.current += page;
          pos.top += page;
        } else {
          pos.current = pos.current % pos.columns + lastRow;
          if (pos.current >= count) pos.current -= pos.columns;
          pos.top = lastRow - (h - 1) * pos.columns;
          if (pos.top < 0) pos.top = 0;
        }
      } else if (ch == keys_.Key(kRollUp)) {
        if (page <= pos.top) {
          pos.current -= page;
          pos.top -= page;
        } else {
          pos.current = pos.current % pos.columns;
          pos.top = 0;
        }
      } else if (ch >= kFirstLetterLow && ch <= kFirstLetterHigh) {
        // The next item with this initial; the current one comes last.
        int index = pos.current;
        for (int k = 0; k <= count; ++k) {
          ++index;
          if (index < 0 || index > last) index = 0;
          if (index < items.size() && Upper(items.data()[index * (itemWidth + 1) + 1]) == ch) {
            pos.current = index;
            if (options.firstLetterSelect) ch = selectKey;
            break;
          }
        }
      }
    }

    if (key != 0) {
      if (pos.current < 0) pos.current = 0;
      if (pos.current >= count) {
        pos.current = rememberedCurrent;
        pos.top = rememberedTop;
      }
      keys_.CursorOff();
      drawItem(rememberedCurrent, rememberedCurrent - rememberedTop, false);
      if (h >= 1) {
        while ((pos.current - pos.top) / pos.columns >= h) pos.top += pos.columns;
        while (pos.current < pos.top) pos.top -= pos.columns;
      }
      if (pos.top != rememberedTop) drawAll();
      drawItem(pos.current, pos.current - pos.top, true);
      keys_.CursorOn();
    }
    if (ch == selectKey || ch == closeKey) break;
    if (options.pullDown && (ch == leftKey || ch == rightKey)) break;
  }
  keys_.CursorOff();

  int16_t result = -1;
  if (count > 0) {
    if (ch == selectKey) result = static_cast<int16_t>(pos.current);
    else if (ch == closeKey) result = -1;
    else if (ch == leftKey) result = -2;
    else if (ch == rightKey) result = -3;
  }
  console.SetAttribute(kPlainAttribute);
  return result;
}

int16_t Lists::MenuSelect(int x, int y, int columns, int rows, int itemWidth, int first,
                            int count, const ItemList& items, std::string_view upper,
                            std::string_view lower) {
  windows_.OpenWindow(x, y, columns * (itemWidth + 2), rows);
  windows_.listPosition().top = 0;
  windows_.listPosition().current = first;
  windows_.DrawWindowFrame(upper, lower);
  uint8_t scratch = 0;
  int16_t r = ListSelect(false, scratch, count, items);
  windows_.CloseWindow();
  return r;
}

void Lists::MenuOpen(int x, int y, int columns, int rows, int itemWidth, int first, int count) {
  windows_.OpenWindow(x, y, columns * (itemWidth + 2), rows);
  menus_.push_back({rows, itemWidth, count});
  windows_.listPosition().top = 0;
  windows_.listPosition().current = first;
}

int16_t Lists::MenuRun(const ItemList& items, std::string_view upper, std::string_view lower) {
  if (menus_.empty()) return -1;
  windows_.DrawWindowFrame(upper, lower);
  uint8_t scratch = 0;
  return ListSelect(false, scratch, menus_.back().count, items);
}

void Lists::MenuShow(int top, int current, const ItemList& items, std::string_view upper,
                       std::string_view lower) {
  if (menus_.empty()) return;
  windows_.DrawWindowFrame(upper, lower);
  windows_.listPosition().top = top;
  windows_.listPosition().current = current;
  uint8_t scratch = 0;
  ListSelect(true, scratch, menus_.back().count, items);
}

void Lists::MenuClose() {
  if (!menus_.empty()) menus_.pop_back();
  windows_.CloseWindow();
}

uint8_t Lists::PromptChoice(int x, int y, std::string_view prompt, std::string_view upper,
                              std::string_view lower, const CharSet& allowed) {
  // No wider than its framed box on the screen: a longer text (a long path
  // in a question) would run on into the lines below, outside what the
  // window puts back.
  const std::string text(
      util::CutWhole(prompt, static_cast<size_t>(std::max(windows_.geometry().columns - 4, 0)), util::LeadBytes::kLineEditor));
  windows_.OpenWindow(x, y, static_cast<int>(text.size()) + 2, 1);
  windows_.DrawWindowFrame(upper, lower);
  std::string row = " " + text + " ";
  windows_.WriteAt(windows_.currentArea().column, windows_.currentArea().row, row,
                   windows_.currentColors()[ColorSet::kBackGround]);
  machine_.console().SetAttribute(kPlainAttribute);
  uint8_t ch = 0;
  do {
    keys_.SetCursorOptions(kCursorHiddenSecondForm);
    link_.CallHostService(kServicePromptRow, windows_.serviceWindow());
    ch = keys_.KeyAfterService().ch;
  } while (!allowed.test(ch));
  keys_.CursorOff();
  windows_.CloseWindow();
  return ch;
}

}  // namespace addinrt
