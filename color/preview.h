#ifndef COLOR_PREVIEW_H_
#define COLOR_PREVIEW_H_

#include "addinrt/runtime.h"
#include "color/color_table_copy.h"
#include "color/elements.h"

namespace color {

// Mock-ups of the host's screens in the colours of a working table: the
// file window with the menu bar above it, and beside it the menu group or
// the box group. Drawn with the runtime's windows and lists, so removing
// a piece gives back the cells beneath it.
class Preview {
 public:
  explicit Preview(addinrt::Runtime& rt) : console_(rt.console()), windows_(rt.windows()), lists_(rt.lists()) {}

  // The file window, then `group`; nothing for PreviewGroup::kNone. A
  // preview already shown is removed first.
  void Draw(PreviewGroup group, const ColorTableCopy& table);
  // The group, then the file window.
  void Remove();
  PreviewGroup shown() const { return shown_; }

 private:
  void DrawFileWindow(const ColorTableCopy& table);
  void RemoveFileWindow();
  void DrawMenuGroup(const ColorTableCopy& table);
  void RemoveMenuGroup();
  void DrawBoxGroup(const ColorTableCopy& table);
  void RemoveBoxGroup();
  // A framed box of one row with `text` at its first inner cell.
  void OneRowBox(int x, int y, int width, std::string_view text, uint16_t textAttribute, std::string_view upper);

  pc98::Console& console_;
  addinrt::WindowStack& windows_;
  addinrt::Lists& lists_;
  PreviewGroup shown_ = PreviewGroup::kNone;
};

}  // namespace color

#endif  // COLOR_PREVIEW_H_
