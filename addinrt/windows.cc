#include "addinrt/windows.h"

#include <string>

#include "addinrt/sjis_text.h"

namespace addinrt {

struct WindowStack::WindowRecord {
  int saveColumn = 1, saveRow = 1, saveHeight = 0, saveWidth = 0;
  ScreenArea savedArea;
  ColorSet savedColors;
  ListOptions savedListOptions;
  int cursorColumn = 1, cursorRow = 1;
  ListPosition savedList;
  std::vector<uint8_t> cells;  // the saved screen block, 3 bytes a cell
};

namespace {

// Black blanks one cell right of and below a box make its shadow.
constexpr uint16_t kShadowAttribute = 0x0000;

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

WindowStack::WindowStack(pc98::Machine& machine, const HostLink& link) : machine_(machine), link_(link) {}

WindowStack::~WindowStack() = default;

void WindowStack::UseHiResGeometry() { geometry_ = pc98::kHiResScreen; }

void WindowStack::SaveScreenBlock(int x, int y, int w, int h, uint8_t* buffer) const {
  pc98::FarPtr chars = geometry_.CharCell(x, y), attrs = geometry_.AttrCell(x, y);
  int pos = 0;
  for (int row = 0; row < h; ++row) {
    machine_.memory().Read(chars, buffer + pos, 2 * w);
    pos += 2 * w;
    for (int j = 0; j < w; ++j) buffer[pos + j] = machine_.memory().Byte(attrs + 2 * j);
    pos += w;
    chars = chars + 2 * geometry_.columns;
    attrs = attrs + 2 * geometry_.columns;
  }
}

void WindowStack::RestoreScreenBlock(int x, int y, int w, int h, const uint8_t* buffer) const {
  pc98::FarPtr chars = geometry_.CharCell(x, y), attrs = geometry_.AttrCell(x, y);
  int pos = 0;
  for (int row = 0; row < h; ++row) {
    machine_.memory().Write(chars, buffer + pos, 2 * w);
    pos += 2 * w;
    for (int j = 0; j < w; ++j) machine_.memory().SetByte(attrs + 2 * j, buffer[pos + j]);
    pos += w;
    chars = chars + 2 * geometry_.columns;
    attrs = attrs + 2 * geometry_.columns;
  }
}

void WindowStack::OpenWindow(int x, int y, int w, int h) {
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
  record->cursorColumn = machine_.console().cursorColumn();
  record->cursorRow = machine_.console().cursorRow();
  record->savedList = list_;
  record->cells.resize(SaveBlockSize(outerWidth, outerHeight));
  SaveScreenBlock(saveColumn, y, outerWidth, outerHeight, record->cells.data());

  parentArea_ = currentArea_;
  currentArea_.column = static_cast<uint8_t>(framed ? x + 1 : x);
  currentArea_.row = static_cast<uint8_t>(framed ? y + 1 : y);
  currentArea_.height = static_cast<uint8_t>(h);
  currentArea_.width = static_cast<uint8_t>(w);
  currentColors_ = nextColors_;
  currentListOptions_ = nextListOptions_;
  parentList_ = list_;
  windows_.push_back(std::move(record));
}

void WindowStack::CloseWindow() {
  if (windows_.empty()) return;
  WindowRecord& top = *windows_.back();
  currentArea_ = top.savedArea;
  currentColors_ = top.savedColors;
  currentListOptions_ = top.savedListOptions;
  RestoreScreenBlock(top.saveColumn, top.saveRow, top.saveWidth, top.saveHeight, top.cells.data());
  list_ = top.savedList;
  machine_.console().GotoXY(top.cursorColumn, top.cursorRow);
  windows_.pop_back();
  if (!windows_.empty()) {
    const WindowRecord& below = *windows_.back();
    parentArea_ = below.savedArea;
    parentList_ = below.savedList;
  }
}

void WindowStack::DrawWindowFrame(std::string_view upper, std::string_view lower) {
  if (!currentListOptions_.framed) return;
  DrawFrame(currentArea_.column - 1, currentArea_.row - 1, currentArea_.width, currentArea_.height,
            currentColors_[ColorSet::kFrame], currentColors_[ColorSet::kUpperTitle],
            currentColors_[ColorSet::kLowerTitle], currentColors_[ColorSet::kShadow] == 1, upper, lower);
}

void WindowStack::DrawFrame(int x, int y, int w, int h, uint16_t frameAttr, uint16_t upperAttr, uint16_t lowerAttr,
                            bool shadow, std::string_view upper, std::string_view lower) {
  using namespace frame_char;
  const int columns = geometry_.columns, lines = geometry_.lines;
  if (x < 1) x = 1;
  if (y < 1) y = 1;
  if (x + w + 1 > columns) x = columns - w - 1;
  std::string upperTitle = FitTitle(upper, w), lowerTitle = FitTitle(lower, w);

  pc98::Console& con = machine_.console();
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
      for (int i = 1; i <= h + 1 && y + i <= lines; ++i) WriteAt(x + w + 2, y + i, " ", kShadowAttribute);
    if (y + h + 2 <= lines)
      for (int i = 1; i <= w + 2 && x + i <= columns; ++i) WriteAt(x + i, y + h + 2, " ", kShadowAttribute);
  }
  con.SetKanji(true);
}

void WindowStack::ClearArea(int x, int y, int w, int h, uint16_t attribute) {
  if (x < 1) x = 1;
  if (y < 1) y = 1;
  if (x + w - 1 > geometry_.columns) x = geometry_.columns - w + 1;
  if (y + h > geometry_.lines) y = geometry_.lines - h;
  std::string blanks(w > 0 ? w : 0, ' ');
  for (int row = y; row < y + h; ++row) WriteAt(x, row, blanks, attribute);
}

void WindowStack::ClearWindow() {
  ClearArea(currentArea_.column, currentArea_.row, currentArea_.width, currentArea_.height,
            currentColors_[ColorSet::kBackGround]);
}

void WindowStack::WriteAt(int column, int row, std::string_view text, uint16_t attribute) {
  pc98::Console& con = machine_.console();
  con.GotoXY(column, row);
  con.SetAttribute(attribute);
  con.Write(text);
}

void WindowStack::UseHostColors(int colorTableOffset) { nextColors_ = link_.colorTable().set(colorTableOffset); }

std::vector<uint8_t> WindowStack::TopWindowCells() const {
  if (windows_.empty()) return {};
  return windows_.back()->cells;
}

ServiceWindow WindowStack::serviceWindow() const {
  ServiceWindow w;
  w.area = currentArea_;
  w.parentArea = parentArea_;
  w.listOptions = currentListOptions_;
  w.parentCurrent = static_cast<uint16_t>(parentList_.current);
  w.parentTop = static_cast<uint16_t>(parentList_.top);
  w.parentColumns = static_cast<uint16_t>(parentList_.columns);
  return w;
}

}  // namespace addinrt
