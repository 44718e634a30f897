#include <string>

#include "addinrt/runtime.h"
#include "addinrt/runtime_records.h"

namespace addinrt {

namespace {

// Single-width line-drawing characters of the PC-98.
constexpr char kTopLeft = '\x98', kTopRight = '\x99', kBottomLeft = '\x9A',
               kBottomRight = '\x9B', kHorizontal = '\x95', kVertical = '\x96';

// A title cut to the frame's width so that its end stays visible.
std::string FitTitle(std::string_view title, int w) {
  int length = static_cast<int>(title.size());
  if (length <= w) return std::string(title);
  int p = length - w + 4;
  std::string tail = p <= length ? std::string(title.substr(p - 1)) : std::string();
  if (!tail.empty() && IsTrailByte(title, p)) tail[0] = ' ';
  std::string shortened = "..." + tail;
  if (w >= 0 && static_cast<int>(shortened.size()) > w) shortened.resize(w);
  return shortened;
}

}  // namespace

void Runtime::UseHiResGeometry() { geometry_ = pc98::kHiResScreen; }

void Runtime::SaveScreenBlock(int x, int y, int w, int h, uint8_t* buffer) const {
  pc98::FarPtr chars = geometry_.CharCell(x, y), attrs = geometry_.AttrCell(x, y);
  int pos = 0;
  for (int row = 0; row < h; ++row) {
    memory().Read(chars, buffer + pos, 2 * w);
    pos += 2 * w;
    for (int j = 0; j < w; ++j) buffer[pos + j] = memory().Byte(attrs + 2 * j);
    pos += w;
    chars = chars + 2 * geometry_.columns;
    attrs = attrs + 2 * geometry_.columns;
  }
}

void Runtime::RestoreScreenBlock(int x, int y, int w, int h, const uint8_t* buffer) const {
  pc98::FarPtr chars = geometry_.CharCell(x, y), attrs = geometry_.AttrCell(x, y);
  int pos = 0;
  for (int row = 0; row < h; ++row) {
    memory().Write(chars, buffer + pos, 2 * w);
    pos += 2 * w;
    for (int j = 0; j < w; ++j) memory().SetByte(attrs + 2 * j, buffer[pos + j]);
    pos += w;
    chars = chars + 2 * geometry_.columns;
    attrs = attrs + 2 * geometry_.columns;
  }
}

void Runtime::OpenWindow(int x, int y, int w, int h) {
  bool framed = nextListOptions_.framed != 0;
  int outerWidth = framed ? w + 2 : w;
  int outerHeight = framed ? h + 2 : h;
  if (x < 1) x = 1;
  if (y < 1) y = 1;
  if (x + outerWidth - 1 > geometry_.columns) x = geometry_.columns - outerWidth + 1;
  if (y + outerHeight > geometry_.lines) y = geometry_.lines - outerHeight;
  if (nextColors_[ColorSet::kShadow] == 1) {
    ++outerWidth;
    ++outerHeight;
  }
  // One spare column on each side where there is room, so that a
  // double-width character the box cuts in half comes back whole.
  int saveColumn = 1;
  if (x != 1) {
    saveColumn = x - 1;
    ++outerWidth;
  }
  if (saveColumn + outerWidth <= geometry_.columns) ++outerWidth;

  auto record = std::make_unique<WindowRecord>();
  record->saveColumn = saveColumn;
  record->saveRow = y;
  record->saveWidth = outerWidth;
  record->saveHeight = outerHeight;
  record->savedArea = currentArea_;
  record->savedColors = currentColors_;
  record->savedListOptions = currentListOptions_;
  record->cursorColumn = console().cursorColumn();
  record->cursorRow = console().cursorRow();
  record->savedCurrent = current_;
  record->savedTop = top_;
  record->savedColumns = columns_;
  record->cells.resize(SaveBlockSize(outerWidth, outerHeight));
  SaveScreenBlock(saveColumn, y, outerWidth, outerHeight, record->cells.data());

  parentArea_ = currentArea_;
  currentArea_.column = static_cast<uint8_t>(framed ? x + 1 : x);
  currentArea_.row = static_cast<uint8_t>(framed ? y + 1 : y);
  currentArea_.height = static_cast<uint8_t>(h);
  currentArea_.width = static_cast<uint8_t>(w);
  currentColors_ = nextColors_;
  currentListOptions_ = nextListOptions_;
  parentCurrent_ = current_;
  parentTop_ = top_;
  parentColumns_ = columns_;
  windows_.push_back(std::move(record));
}

void Runtime::CloseWindow() {
  if (windows_.empty()) return;
  WindowRecord& top = *windows_.back();
  currentArea_ = top.savedArea;
  currentColors_ = top.savedColors;
  currentListOptions_ = top.savedListOptions;
  RestoreScreenBlock(top.saveColumn, top.saveRow, top.saveWidth, top.saveHeight,
                     top.cells.data());
  current_ = top.savedCurrent;
  top_ = top.savedTop;
  columns_ = top.savedColumns;
  console().GotoXY(top.cursorColumn, top.cursorRow);
  windows_.pop_back();
  if (!windows_.empty()) {
    const WindowRecord& below = *windows_.back();
    parentArea_ = below.savedArea;
    parentCurrent_ = below.savedCurrent;
    parentTop_ = below.savedTop;
    parentColumns_ = below.savedColumns;
  }
}

void Runtime::DrawWindowFrame(std::string_view upper, std::string_view lower) {
  if (!currentListOptions_.framed) return;
  DrawFrame(currentArea_.column - 1, currentArea_.row - 1, currentArea_.width,
            currentArea_.height, currentColors_[ColorSet::kFrame],
            currentColors_[ColorSet::kUpperTitle], currentColors_[ColorSet::kLowerTitle],
            currentColors_[ColorSet::kShadow] == 1, upper, lower);
}

void Runtime::DrawFrame(int x, int y, int w, int h, uint16_t frameAttr, uint16_t upperAttr,
                        uint16_t lowerAttr, bool shadow, std::string_view upper,
                        std::string_view lower) {
  const int columns = geometry_.columns, lines = geometry_.lines;
  if (x < 1) x = 1;
  if (y < 1) y = 1;
  if (x + w + 1 > columns) x = columns - w - 1;
  std::string upperTitle = FitTitle(upper, w), lowerTitle = FitTitle(lower, w);

  pc98::Console& con = console();
  con.SetKanji(false);
  std::string line(w, kHorizontal);
  WriteAt(x, y, kTopLeft + line + kTopRight, frameAttr);
  for (int i = 1; i <= h; ++i) {
    WriteAt(x, y + i, std::string(1, kVertical), frameAttr);
    WriteAt(x + w + 1, y + i, std::string(1, kVertical), frameAttr);
  }
  WriteAt(x, y + h + 1, kBottomLeft + line + kBottomRight, frameAttr);

  con.SetKanji(true);
  int upperLength = static_cast<int>(upperTitle.size());
  int lowerLength = static_cast<int>(lowerTitle.size());
  WriteAt(x + (w - upperLength) / 2 + 1, y, upperTitle, upperAttr);
  WriteAt(x + (w - lowerLength) / 2 + 1, y + h + 1, lowerTitle, lowerAttr);

  if (shadow) {
    if (x + w + 2 <= columns)
      for (int i = 1; i <= h + 1 && y + i <= lines; ++i) WriteAt(x + w + 2, y + i, " ", 0);
    if (y + h + 2 <= lines)
      for (int i = 1; i <= w + 2 && x + i <= columns; ++i) WriteAt(x + i, y + h + 2, " ", 0);
  }
  con.SetKanji(true);
}

void Runtime::ClearArea(int x, int y, int w, int h, uint16_t attribute) {
  if (x < 1) x = 1;
  if (y < 1) y = 1;
  if (x + w - 1 > geometry_.columns) x = geometry_.columns - w + 1;
  if (y + h > geometry_.lines) y = geometry_.lines - h;
  std::string blanks(w > 0 ? w : 0, ' ');
  for (int row = y; row < y + h; ++row) WriteAt(x, row, blanks, attribute);
}

void Runtime::ClearWindow() {
  ClearArea(currentArea_.column, currentArea_.row, currentArea_.width, currentArea_.height,
            currentColors_[ColorSet::kBackGround]);
}

void Runtime::WriteAt(int column, int row, std::string_view text, uint16_t attribute) {
  pc98::Console& con = console();
  con.GotoXY(column, row);
  con.SetAttribute(attribute);
  con.Write(text);
}

}  // namespace addinrt
