#include "color/customiser.h"

#include "color/color_lists.h"
#include "color/elements.h"
#include "color/preview.h"
#include "color/schemes.h"

namespace color {
namespace {

using addinrt::ItemList;
using addinrt::Runtime;
namespace off = addinrt::color_offset;

enum MainChoice { kCustomize = 0, kDefault, kTwoTone, kReverse, kEnd, kAbort };

// Where the part list reopens.
struct EditorState {
  int element = -1;
  int part = 0;
};

void UseOwnColors(Runtime& rt, int setOffset) { rt.windows().nextColors() = DefaultScheme().set(setOffset); }

void DrawStartScreen(Runtime& rt) {
  pc98::Console& con = rt.console();
  con.SetAttribute(0x000F);
  con.ClearScreen();
  con.SetAttribute(0x0203);
  con.GotoXY(1, 10);
  con.Write(" Kurvex Color ");
}

void RunColorList(Runtime& rt, ColorTableCopy& working, int offset) {
  static const ItemList items = ColorListItems();
  UseOwnColors(rt, off::kSettingA);
  int first = OpeningItem(ColorListIndex(working.word(offset)), kColorListItems);
  int r = rt.lists().MenuSelect(19, 7, 4, 8, 7, first, kColorListItems, items, "", "");
  if (r >= 0) working.set_word(offset, AttributeOfColorItem(r));
}

void RunGraphicsList(Runtime& rt, ColorTableCopy& working, int offset) {
  static const ItemList items = GraphicsListItems();
  UseOwnColors(rt, off::kSettingA);
  int first = OpeningItem(GraphicsListIndex(working.word(offset)), kGraphicsListItems);
  int r = rt.lists().MenuSelect(19, 7, 1, 8, 7, first, kGraphicsListItems, items, "", "");
  if (r >= 0) working.set_word(offset, GraphicsCodeOfItem(r));
}

void ChangePart(Runtime& rt, ColorTableCopy& working, const Part& part) {
  switch (part.kind) {
    case PartKind::kAttribute: RunColorList(rt, working, part.offset); break;
    case PartKind::kSwitch: working.set_word(part.offset, FlipSwitch(working.word(part.offset))); break;
    case PartKind::kGraphics: RunGraphicsList(rt, working, part.offset); break;
  }
}

// The part loop of one element, until ESC.
void EditElement(Runtime& rt, ColorTableCopy& working, int e, EditorState& state) {
  const Element& element = Elements()[e];
  const ItemList items = PartListItems(element);
  const int count = static_cast<int>(element.parts.size());
  if (state.element != e) state.part = 0;
  state.element = e;

  Preview preview(rt);
  preview.Draw(element.preview, working);
  for (;;) {
    UseOwnColors(rt, off::kLegendMenu);
    rt.lists().MenuOpen(3, e + 5, 1, count, element.itemWidth, state.part, count);
    int r = rt.lists().MenuRun(items, "", "");
    if (r < 0) {
      rt.lists().MenuClose();
      preview.Remove();
      return;
    }
    state.part = r;
    ChangePart(rt, working, element.parts[r]);
    rt.lists().MenuClose();
    preview.Draw(element.preview, working);
  }
}

void EditElements(Runtime& rt, ColorTableCopy& working, EditorState& state) {
  static const ItemList items = ElementListItems();
  const int count = static_cast<int>(Elements().size());
  UseOwnColors(rt, off::kMenuB);
  rt.lists().MenuOpen(2, 3, 1, count, 12, 0, count);
  for (;;) {
    int e = rt.lists().MenuRun(items, "", "");
    if (e < 0) break;
    EditElement(rt, working, e, state);
  }
  rt.lists().MenuClose();
}

}  // namespace

bool Customise(Runtime& rt, ColorTableCopy& working) {
  static const ItemList mainItems = [] {
    ItemList items(9);
    for (const char* text : {"Customize", "Default  ", "Two tone ", "Reverse  ", "End      ", "Abort    "})
      items.Add(text);
    return items;
  }();
  EditorState state;
  for (;;) {
    DrawStartScreen(rt);
    rt.lists().SetListOptions(1, 1, 0, 1);
    UseOwnColors(rt, off::kMenuA);
    rt.lists().MenuOpen(1, 1, 1, 6, 9, 0, 6);
    rt.lists().SetListOptions(1, 0, 0, 1);
    int choice;
    while ((choice = rt.lists().MenuRun(mainItems, "", "")) < kDefault)
      if (choice == kCustomize) EditElements(rt, working, state);
    rt.lists().MenuClose();
    switch (choice) {
      case kDefault: working = DefaultScheme(); break;
      case kTwoTone: ApplyTwoTone(working); break;
      case kReverse: working = ReverseScheme(); break;
      case kEnd: return true;
      default: return false;
    }
  }
}

}  // namespace color
