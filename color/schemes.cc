#include "color/schemes.h"

#include <array>
#include <cstdint>

namespace color {
namespace {

using addinrt::ColorSet;
namespace off = addinrt::color_offset;

constexpr int kSingleWords = 17;
constexpr int kSets = 13;
constexpr int kFirstSet = 34;

using Singles = std::array<uint16_t, kSingleWords>;
// w0..w7; the shadow word is set per scheme.
using SetWords = std::array<uint16_t, 8>;

constexpr Singles kDefaultSingles{0x020F, 0,      0x0302, 0x0303, 0x0304, 0x0305, 0x030E, 0x0002, 0x000E,
                                  0x0005, 0x020F, 7,      7,      3,      6,      3,      6};
constexpr Singles kReverseSingles{0x020F, 1,      0x0202, 0x0203, 0x0204, 0x0205, 0x020E, 0x020F, 0x020F,
                                  0x020F, 0x0205, 7,      7,      3,      6,      3,      6};

// In table order: main menu, menu A, menu B, legend menu, setting A,
// setting B, directory, input, verify (Y/N), verify, file select, file
// window, error.
constexpr std::array<SetWords, kSets> kDefaultSets{{
    {0x0000, 0x0000, 0x0000, 0x0203, 0x020E, 0x0000, 0x0000, 0x020E},
    {0x000F, 0x020E, 0x0000, 0x000F, 0x020F, 0x0001, 0x0201, 0x0003},
    {0x000F, 0x020F, 0x0000, 0x000F, 0x0203, 0x0001, 0x0203, 0x0003},
    {0x000F, 0x020F, 0x0000, 0x000F, 0x020E, 0x0001, 0x0203, 0x0003},
    {0x020F, 0x020E, 0x020F, 0x020F, 0x0203, 0x0203, 0x0202, 0x0203},
    {0x020F, 0x0203, 0x020F, 0x020F, 0x020E, 0x020E, 0x0202, 0x020E},
    {0x020F, 0x0203, 0x020F, 0x020F, 0x020E, 0x0000, 0x0000, 0x0000},
    {0x020F, 0x020F, 0x0000, 0x020F, 0x0000, 0x020E, 0x0000, 0x0000},
    {0x020F, 0x020F, 0x020F, 0x020E, 0x0000, 0x020F, 0x0000, 0x0000},
    {0x020F, 0x020F, 0x020F, 0x0203, 0x0000, 0x020F, 0x0000, 0x0000},
    {0x0005, 0x0205, 0x020E, 0x0202, 0x020F, 0x020F, 0x020E, 0x0000},
    {0x0003, 0x0003, 0x0005, 0x0001, 0x020E, 0x0202, 0x0204, 0x0305},
    {0x0204, 0x0204, 0x0000, 0x0204, 0x0000, 0x0204, 0x0000, 0x0000},
}};

// Where the reverse scheme differs from the default one.
struct SetOverride {
  int offset;
  SetWords words;
};
constexpr std::array<SetOverride, 5> kReverseOverrides{{
    {off::kMenuA, {0x0203, 0x0203, 0x0000, 0x0203, 0x020F, 0x0203, 0x020F, 0x0202}},
    {off::kMenuB, {0x020F, 0x020F, 0x0000, 0x020F, 0x0203, 0x020F, 0x0203, 0x020E}},
    {off::kLegendMenu, {0x020F, 0x020F, 0x0000, 0x020F, 0x020E, 0x020F, 0x020E, 0x020F}},
    {off::kFileSelect, {0x0205, 0x0205, 0x0205, 0x0205, 0x020F, 0x020F, 0x020E, 0x0000}},
    {off::kFileWindow, {0x020F, 0x020F, 0x020F, 0x020F, 0x020E, 0x0202, 0x0204, 0x0205}},
}};

ColorSet MakeSet(const SetWords& words, uint16_t shadow) {
  ColorSet c;
  for (int i = 0; i < 8; ++i) c.w[i] = words[i];
  c.w[ColorSet::kShadow] = shadow;
  return c;
}

ColorTableCopy Build(const Singles& singles, uint16_t shadow) {
  ColorTableCopy t;
  for (int i = 0; i < kSingleWords; ++i) t.set_word(2 * i, singles[i]);
  for (int k = 0; k < kSets; ++k) t.set_set(kFirstSet + 18 * k, MakeSet(kDefaultSets[k], shadow));
  return t;
}

// The two-tone templates.
constexpr SetWords kTemplateA{0x020F, 0x020F, 0x020F, 0x020F, 0x000F, 0x000F, 0x000F, 0x000F};
constexpr SetWords kTemplateB{0x000F, 0x020F, 0x020F, 0x000F, 0x020F, 0x000F, 0x020F, 0x020F};
constexpr SetWords kTemplateC{0x000F, 0x020F, 0x020F, 0x000F, 0x020F, 0x020F, 0x020F, 0x020F};

}  // namespace

const ColorTableCopy& DefaultScheme() {
  static const ColorTableCopy table = Build(kDefaultSingles, 0);
  return table;
}

const ColorTableCopy& ReverseScheme() {
  static const ColorTableCopy table = [] {
    ColorTableCopy t = Build(kReverseSingles, 1);
    for (const SetOverride& o : kReverseOverrides) t.set_set(o.offset, MakeSet(o.words, 1));
    return t;
  }();
  return table;
}

void ApplyTwoTone(ColorTableCopy& table) {
  table.set_word(entry::kMessageFrame, 0x020F);
  table.set_word(entry::kMessageShadow, 0);
  for (int o = entry::kSettingMessage; o <= entry::kMergingMessage; o += 2) table.set_word(o, 0x030F);
  table.set_word(entry::kParameter, 0x000F);
  table.set_word(entry::kComment, 0x000F);
  table.set_word(entry::kScale, 0x000F);
  table.set_word(entry::kMaskSwitch, 0x020F);
  for (int o = entry::kGraphicsNotOffered; o <= entry::kLine2; o += 2) table.set_word(o, 7);

  ColorSet mainMenu = MakeSet(kTemplateA, 0);
  mainMenu.w[ColorSet::kFrame] = 0x000F;
  table.set_set(off::kMainMenu, mainMenu);
  for (int o : {off::kMenuA, off::kMenuB, off::kLegendMenu}) table.set_set(o, MakeSet(kTemplateB, 0));
  for (int o : {off::kSettingA, off::kSettingB, off::kDirectory, off::kInput, off::kVerifyYesNo, off::kVerify})
    table.set_set(o, MakeSet(kTemplateA, 0));
  table.set_set(off::kFileSelect, MakeSet(kTemplateC, 0));
  ColorSet fileWindow = MakeSet(kTemplateC, 0);
  fileWindow.w[ColorSet::kFirstLetter] = 0x000F;
  fileWindow.w[ColorSet::kUpperTitle] = 0x000F;
  table.set_set(off::kFileWindow, fileWindow);
  table.set_set(off::kError, MakeSet(kTemplateA, 0));
}

}  // namespace color
