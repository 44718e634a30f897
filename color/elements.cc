#include "color/elements.h"

#include "addinrt/color_table.h"
#include "color/color_table_copy.h"

namespace color {
namespace {

using addinrt::ColorSet;
namespace off = addinrt::color_offset;

struct PartInSet {
  std::string_view label;
  PartKind kind;
  int word;  // of the element's ColorSet
};

std::vector<Part> InSet(int setOffset, std::initializer_list<PartInSet> parts) {
  std::vector<Part> out;
  for (const PartInSet& p : parts) out.push_back({p.label, p.kind, setOffset + 2 * p.word});
  return out;
}

constexpr PartKind kAttr = PartKind::kAttribute, kSwitch = PartKind::kSwitch, kGraphics = PartKind::kGraphics;

std::vector<Part> FileWindowParts() {
  std::vector<Part> parts = InSet(off::kFileWindow, {
                                                        {"Frame       ", kAttr, ColorSet::kFrame},
                                                        {"Upper title ", kAttr, ColorSet::kUpperTitle},
                                                        {"Lower title ", kAttr, ColorSet::kLowerTitle},
                                                        {"Back ground ", kAttr, ColorSet::kBackGround},
                                                        {"Set     file", kAttr, ColorSet::kMarkedEntry},
                                                        {"Drawn   file", kAttr, ColorSet::kSelectBar},
                                                        {"Error   file", kAttr, ColorSet::kMarkedBar},
                                                        {"Setting file", kAttr, ColorSet::kFirstLetter},
                                                    });
  parts.push_back({"Parameter   ", kAttr, entry::kParameter});
  parts.push_back({"Comment     ", kAttr, entry::kComment});
  parts.push_back({"Scale       ", kAttr, entry::kScale});
  parts.push_back({"Mask switch ", kAttr, entry::kMaskSwitch});
  parts.push_back({"Shadow      ", kSwitch, off::kFileWindow + 2 * ColorSet::kShadow});
  return parts;
}

std::vector<Part> MenuParts(int setOffset) {
  return InSet(setOffset, {
                              {"Frame        ", kAttr, ColorSet::kFrame},
                              {"Back ground  ", kAttr, ColorSet::kBackGround},
                              {"Select bar   ", kAttr, ColorSet::kSelectBar},
                              {"Disable entry", kAttr, ColorSet::kMarkedEntry},
                              {"Disable bar  ", kAttr, ColorSet::kMarkedBar},
                              {"First letter ", kAttr, ColorSet::kFirstLetter},
                              {"Shadow       ", kSwitch, ColorSet::kShadow},
                          });
}

std::vector<Part> ListParts(int setOffset) {
  return InSet(setOffset, {
                              {"Frame         ", kAttr, ColorSet::kFrame},
                              {"Upper title   ", kAttr, ColorSet::kUpperTitle},
                              {"Lower title   ", kAttr, ColorSet::kLowerTitle},
                              {"Back ground   ", kAttr, ColorSet::kBackGround},
                              {"Select bar    ", kAttr, ColorSet::kSelectBar},
                              {"Selected entry", kAttr, ColorSet::kMarkedEntry},
                              {"Selected bar  ", kAttr, ColorSet::kMarkedBar},
                              {"Shadow        ", kSwitch, ColorSet::kShadow},
                          });
}

std::vector<Part> BoxParts(int setOffset) {
  return InSet(setOffset, {
                              {"Frame         ", kAttr, ColorSet::kFrame},
                              {"Upper title   ", kAttr, ColorSet::kUpperTitle},
                              {"Lower title   ", kAttr, ColorSet::kLowerTitle},
                              {"Back ground   ", kAttr, ColorSet::kBackGround},
                              {"Selected entry", kAttr, ColorSet::kMarkedEntry},
                              {"Shadow        ", kSwitch, ColorSet::kShadow},
                          });
}

std::vector<Part> MessageParts() {
  return {
      {"Frame   ", kAttr, entry::kMessageFrame},    {"Shadow  ", kSwitch, entry::kMessageShadow},
      {"Setting ", kAttr, entry::kSettingMessage},  {"Drawing ", kAttr, entry::kDrawingMessage},
      {"Plotting", kAttr, entry::kPlottingMessage}, {"Legend  ", kAttr, entry::kLegendMessage},
      {"Merging ", kAttr, entry::kMergingMessage},
  };
}

std::vector<Part> GraphicsParts() {
  return {
      {"Gauge1", kGraphics, entry::kGauge1}, {"Gauge2", kGraphics, entry::kGauge2},
      {"Arrow ", kGraphics, entry::kArrow},  {"Line1 ", kGraphics, entry::kLine1},
      {"Line2 ", kGraphics, entry::kLine2},
  };
}

constexpr PreviewGroup kMenus = PreviewGroup::kMenuGroup, kBoxes = PreviewGroup::kBoxGroup;

}  // namespace

const std::vector<Element>& Elements() {
  static const std::vector<Element> elements{
      {"File window ", 12, FileWindowParts(), kMenus},
      {"Main menue  ", 13, MenuParts(off::kMainMenu), kMenus},
      {"Menue A     ", 13, MenuParts(off::kMenuA), kMenus},
      {"Menue B     ", 13, MenuParts(off::kMenuB), kMenus},
      {"Setting A   ", 14, ListParts(off::kSettingA), kMenus},
      {"Setting B   ", 14, ListParts(off::kSettingB), kMenus},
      {"Legend menue", 14, ListParts(off::kLegendMenu), kMenus},
      {"File select ", 14, ListParts(off::kFileSelect), kBoxes},
      {"Directory   ", 14, ListParts(off::kDirectory), kBoxes},
      {"Verify      ", 14, BoxParts(off::kVerify), kBoxes},
      {"Verify (Y/N)", 14, BoxParts(off::kVerifyYesNo), kBoxes},
      {"Error       ", 14, BoxParts(off::kError), kBoxes},
      {"Input       ", 14, BoxParts(off::kInput), kBoxes},
      {"Message     ", 8, MessageParts(), kBoxes},
      {"Graphics    ", 6, GraphicsParts(), PreviewGroup::kNone},
  };
  return elements;
}

addinrt::ItemList ElementListItems() {
  addinrt::ItemList items(12);
  for (const Element& e : Elements()) items.Add(e.name);
  return items;
}

addinrt::ItemList PartListItems(const Element& element) {
  addinrt::ItemList items(element.itemWidth);
  for (const Part& p : element.parts) items.Add(p.label);
  return items;
}

}  // namespace color
