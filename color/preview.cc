#include "color/preview.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "util/shift_jis.h"

namespace color {
namespace {

using addinrt::ColorSet;
using addinrt::ItemList;
using util::Utf8ToCp932;
namespace off = addinrt::color_offset;

constexpr std::array<std::string_view, 4> kFileNames{"TEST1   .DAT", "TEST2   .DAT", "TEST3   .DAT", "TEST4   .DAT"};
constexpr std::string_view kFileWindowTitle = "---DATA FILE-----X-Y-D-C-AX-AY-SKP-STP-FIN-M---NUM-------";

// The file window's inner area.
constexpr int kFileColumn = 22, kFirstFileRow = 4, kFileRows = 20, kFileWidth = 57;

ItemList Items(int width, std::initializer_list<std::string_view> utf8) {
  ItemList items(width);
  for (std::string_view text : utf8) items.Add(Utf8ToCp932(text));
  return items;
}

std::string RightAligned(int n, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%*d", width, n);
  return buffer;
}

ItemList LegendLines() {
  ItemList items(20);
  for (int n = 1; n <= 10; ++n) items.Add(RightAligned(n, 2) + ": (100mm, 100mm)  ");
  return items;
}

ItemList DirectoryEntries() {
  ItemList items(12, 30);
  items.Set(0, "..\\");
  items.Set(1, ".\\");
  for (int i = 2; i < 17; ++i) items.Set(i, "TEST.DAT");
  items.Set(17, "A:");
  items.Set(18, "B:");
  return items;
}

}  // namespace

void Preview::Draw(PreviewGroup group, const ColorTableCopy& table) {
  if (shown_ != PreviewGroup::kNone) Remove();
  if (group == PreviewGroup::kNone) return;
  // The pieces set their own list options; the caller's come back after.
  addinrt::ListOptions options = windows_.nextListOptions();
  DrawFileWindow(table);
  if (group == PreviewGroup::kMenuGroup)
    DrawMenuGroup(table);
  else
    DrawBoxGroup(table);
  lists_.SetListOptions(options.wrapAround, options.firstLetterSelect, options.pullDown, options.framed);
  shown_ = group;
}

void Preview::Remove() {
  if (shown_ == PreviewGroup::kMenuGroup) RemoveMenuGroup();
  if (shown_ == PreviewGroup::kBoxGroup) RemoveBoxGroup();
  if (shown_ != PreviewGroup::kNone) RemoveFileWindow();
  shown_ = PreviewGroup::kNone;
}

void Preview::DrawFileWindow(const ColorTableCopy& table) {
  const ColorSet fw = table.set(off::kFileWindow);
  windows_.DrawFrame(kFileColumn - 1, kFirstFileRow - 1, kFileWidth, kFileRows, fw[ColorSet::kFrame],
                     fw[ColorSet::kUpperTitle], fw[ColorSet::kLowerTitle], fw[ColorSet::kShadow] == 1, kFileWindowTitle,
                     "");
  windows_.ClearArea(kFileColumn, kFirstFileRow, kFileWidth, kFileRows, fw[ColorSet::kBackGround]);

  const uint16_t parameter = table.word(entry::kParameter);
  const uint16_t scale = table.word(entry::kScale);
  const uint16_t comment = table.word(entry::kComment);
  const uint16_t mask = table.word(entry::kMaskSwitch);
  // The state colour of each sample file: set, drawn, error, setting.
  const std::array<uint16_t, 4> state{fw[ColorSet::kMarkedEntry], fw[ColorSet::kSelectBar], fw[ColorSet::kMarkedBar],
                                      fw[ColorSet::kFirstLetter]};
  for (int n = 1; n <= kFileRows; ++n) {
    int row = kFirstFileRow + n - 1;
    if (n > 4) {
      windows_.WriteAt(kFileColumn, row, std::string(14, '.'), fw[ColorSet::kBackGround]);
      continue;
    }
    windows_.WriteAt(kFileColumn, row, " " + std::string(kFileNames[n - 1]) + " ", state[n - 1]);
    // The axis marks are single cells, not the first byte of a kanji.
    console_.SetKanji(false);
    windows_.WriteAt(36, row, "\x1F\x1D", scale);
    console_.SetKanji(true);
    windows_.WriteAt(38, row, RightAligned(1, 2) + RightAligned(2, 2) + Utf8ToCp932("▼") + " ", parameter);
    windows_.WriteAt(45, row, " ", static_cast<uint16_t>(n + 0x200));
    windows_.WriteAt(
        46, row,
        RightAligned(0, 3) + RightAligned(0, 3) + RightAligned(0, 4) + RightAligned(0, 4) + RightAligned(-1, 4) + " ",
        parameter);
    bool masked = n % 2 == 0;
    windows_.WriteAt(65, row, " ", masked ? mask : parameter);
    windows_.WriteAt(66, row, masked ? RightAligned(1234, 6) + " " : std::string(7, ' '), parameter);
    windows_.WriteAt(73, row, "Comm", comment);
    windows_.WriteAt(77, row, "..", scale);
  }

  const ColorSet bar = table.set(off::kMainMenu);
  windows_.WriteAt(21, 1, std::string(8, ' '), bar[ColorSet::kBackGround]);
  windows_.WriteAt(79, 1, " ", bar[ColorSet::kBackGround]);
  windows_.WriteAt(21, 2, std::string(59, ' '), bar[ColorSet::kFrame]);
  windows_.nextColors() = bar;
  lists_.SetListOptions(1, 1, 0, 0);
  lists_.MenuOpen(29, 1, 5, 1, 8, 3, 5);
  lists_.MenuShow(0, 3, Items(8, {"Add-in  ", "File    ", "Scale   ", "Graph   ", "Option  "}), "", "");
}

void Preview::RemoveFileWindow() {
  lists_.MenuClose();
  // Rows 1 to 25 whole, the file window's shadow row included.
  for (int row = 1; row <= 25; ++row) windows_.WriteAt(21, row, std::string(60, ' '), 0x000F);
}

void Preview::DrawMenuGroup(const ColorTableCopy& table) {
  lists_.SetListOptions(1, 0, 0, 1);
  windows_.nextColors() = table.set(off::kLegendMenu);
  lists_.MenuOpen(26, 11, 1, 10, 20, 0, 10);
  lists_.MenuShow(0, 0, LegendLines(), "Legend Dot", "");

  lists_.SetListOptions(1, 1, 0, 1);
  windows_.nextColors() = table.set(off::kMenuA);
  lists_.MenuOpen(51, 2, 1, 5, 8, 2, 5);
  ItemList pullDown = Items(8, {"Type    ", "Position", "Axis Num", "Font    ", "Switch  "});
  pullDown.Mark(1);
  lists_.MenuShow(0, 2, pullDown, "", "");

  windows_.nextColors() = table.set(off::kMenuB);
  lists_.MenuOpen(52, 6, 1, 5, 6, 3, 5);
  lists_.MenuShow(0, 3, Items(6, {"X-axis", "U-axis", "Y-axis", "R-axis", "Common"}), "", "");

  lists_.SetListOptions(1, 0, 0, 1);
  windows_.nextColors() = table.set(off::kSettingA);
  lists_.MenuOpen(53, 11, 1, 8, 20, 4, 8);
  lists_.MenuShow(
      0, 4,
      Items(20, {"目盛数字桁数  : 5.5", "小数点追加    : No  ", "0     追加    : No  ", "+     表示    : No  ",
                 "数字位置合わせ: 中央", "右シフト量    :    0", "下シフト量    :    0", " ◎設定終了      "}),
      "Upper Title", "Lower Title");

  windows_.nextColors() = table.set(off::kSettingB);
  lists_.MenuOpen(70, 17, 1, 4, 6, 2, 4);
  lists_.MenuShow(0, 2, Items(6, {"小数点", "右詰  ", "中央　", "左詰  "}), "Upper", "Lower");
}

void Preview::RemoveMenuGroup() {
  for (int i = 0; i < 5; ++i) lists_.MenuClose();
}

void Preview::DrawBoxGroup(const ColorTableCopy& table) {
  lists_.SetListOptions(1, 0, 0, 1);
  windows_.nextColors() = table.set(off::kDirectory);
  lists_.MenuOpen(27, 3, 3, 10, 12, 5, 30);
  lists_.MenuShow(0, 5, DirectoryEntries(), "A:\\TEST\\*.DAT", Utf8ToCp932("ESC:中止"));

  const ColorSet fileSelect = table.set(off::kFileSelect);
  windows_.nextColors() = fileSelect;
  lists_.MenuOpen(21, 3, 1, 4, 12, 0, 4);
  ItemList files(12);
  for (std::string_view name : kFileNames) files.Add(name);
  files.Mark(3);
  lists_.MenuShow(0, 0, files, "DRAW", Utf8ToCp932("   選択 CR  "));
  files.Unmark(3);

  // The message boxes keep the other words of the set used last.
  constexpr std::array<std::string_view, 5> kMessages{"        Setting        ", "     Drawing Scale     ",
                                                      "Plotting. <ESC> to quit", "    Writing Legend     ",
                                                      " Merging. <ESC> to quit"};
  ColorSet message = fileSelect;
  message[ColorSet::kFrame] = table.word(entry::kMessageFrame);
  message[ColorSet::kShadow] = table.word(entry::kMessageShadow);
  for (int i = 0; i < 5; ++i) {
    message[ColorSet::kBackGround] = table.word(entry::kSettingMessage + 2 * i);
    windows_.nextColors() = message;
    OneRowBox(55 - i, 10 + 2 * i, static_cast<int>(kMessages[i].size()), kMessages[i], message[ColorSet::kBackGround],
              "");
  }

  struct Box {
    int setOffset, x, y;
    std::string_view text;
  };
  for (const Box& box :
       {Box{off::kVerifyYesNo, 23, 16, "Over write OK? (Y/N)"}, Box{off::kError, 22, 19, "Error: I/O Operation(12)"},
        Box{off::kVerify, 21, 22, "Hit Any Key"}}) {
    windows_.nextColors() = table.set(box.setOffset);
    OneRowBox(box.x, box.y, static_cast<int>(box.text.size()), box.text, windows_.nextColors()[ColorSet::kBackGround],
              "Upper Title");
  }
  windows_.nextColors() = table.set(off::kInput);
  OneRowBox(42, 21, 35, "INTEG(SQRT(X))^2", windows_.nextColors()[ColorSet::kMarkedEntry], "Upper Title");
}

void Preview::RemoveBoxGroup() {
  for (int i = 0; i < 9; ++i) windows_.CloseWindow();
  lists_.MenuClose();
  lists_.MenuClose();
}

void Preview::OneRowBox(int x, int y, int width, std::string_view text, uint16_t textAttribute,
                        std::string_view upper) {
  windows_.OpenWindow(x, y, width, 1);
  windows_.DrawWindowFrame(upper, "");
  windows_.ClearWindow();
  const addinrt::ScreenArea& area = windows_.currentArea();
  windows_.WriteAt(area.column, area.row, text, textAttribute);
}

}  // namespace color
