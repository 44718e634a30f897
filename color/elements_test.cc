#include "color/elements.h"

#include <gtest/gtest.h>

#include <string>

#include "addinrt/color_table.h"

namespace color {
namespace {

const Element& Named(std::string_view name) {
  for (const Element& e : Elements())
    if (e.name == name) return e;
  ADD_FAILURE() << "no element " << name;
  return Elements().front();
}

const Part* PartOf(const Element& e, std::string_view label) {
  for (const Part& p : e.parts)
    if (p.label == label) return &p;
  return nullptr;
}

TEST(Elements, LabelsFillTheirItemWidths) {
  ASSERT_EQ(Elements().size(), 15u);
  for (const Element& e : Elements()) {
    EXPECT_EQ(e.name.size(), 12u) << e.name;
    for (const Part& p : e.parts) EXPECT_EQ(static_cast<int>(p.label.size()), e.itemWidth) << e.name << ": " << p.label;
  }
}

TEST(Elements, PartsEditTheirWords) {
  namespace off = addinrt::color_offset;
  struct Case {
    std::string_view element, part;
    PartKind kind;
    int offset;
  };
  const Case cases[] = {
      {"File window ", "Set     file", PartKind::kAttribute, off::kFileWindow + 10},
      {"File window ", "Drawn   file", PartKind::kAttribute, off::kFileWindow + 8},
      {"File window ", "Error   file", PartKind::kAttribute, off::kFileWindow + 12},
      {"File window ", "Setting file", PartKind::kAttribute, off::kFileWindow + 14},
      {"File window ", "Mask switch ", PartKind::kAttribute, 20},
      {"File window ", "Shadow      ", PartKind::kSwitch, off::kFileWindow + 16},
      {"Main menue  ", "Disable bar  ", PartKind::kAttribute, off::kMainMenu + 12},
      {"Menue B     ", "First letter ", PartKind::kAttribute, off::kMenuB + 14},
      {"Legend menue", "Selected entry", PartKind::kAttribute, off::kLegendMenu + 10},
      {"Directory   ", "Upper title   ", PartKind::kAttribute, off::kDirectory + 2},
      {"Verify (Y/N)", "Back ground   ", PartKind::kAttribute, off::kVerifyYesNo + 6},
      {"Input       ", "Shadow        ", PartKind::kSwitch, off::kInput + 16},
      {"Message     ", "Shadow  ", PartKind::kSwitch, 2},
      {"Message     ", "Merging ", PartKind::kAttribute, 12},
      {"Graphics    ", "Gauge1", PartKind::kGraphics, 24},
      {"Graphics    ", "Line2 ", PartKind::kGraphics, 32},
  };
  for (const Case& c : cases) {
    const Part* p = PartOf(Named(c.element), c.part);
    ASSERT_NE(p, nullptr) << c.element << c.part;
    EXPECT_EQ(p->kind, c.kind) << c.element << c.part;
    EXPECT_EQ(p->offset, c.offset) << c.element << c.part;
  }
}

TEST(Elements, NoPartEditsTheGraphicsColourNotOffered) {
  for (const Element& e : Elements())
    for (const Part& p : e.parts) EXPECT_NE(p.offset, 22) << e.name << p.label;
}

TEST(Elements, PreviewByPosition) {
  const auto& all = Elements();
  for (int e = 0; e < 15; ++e) {
    PreviewGroup want = e <= 6 ? PreviewGroup::kMenuGroup : e <= 13 ? PreviewGroup::kBoxGroup : PreviewGroup::kNone;
    EXPECT_EQ(all[e].preview, want) << all[e].name;
  }
}

}  // namespace
}  // namespace color
