#ifndef ADDINRT_WINDOWS_H_
#define ADDINRT_WINDOWS_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "addinrt/color_table.h"
#include "addinrt/host_link.h"
#include "addinrt/screen_area.h"
#include "pc98/machine.h"
#include "pc98/text_screen.h"

namespace addinrt {

// White and shown: the console attribute the runtime's routines leave set.
constexpr uint16_t kPlainAttribute = 0x000F;

// Single-width line-drawing characters of the PC-98 that frames are made of.
namespace frame_char {
constexpr char kTopLeft = '\x98', kTopRight = '\x99', kBottomLeft = '\x9A', kBottomRight = '\x9B', kHorizontal = '\x95',
               kVertical = '\x96';
}  // namespace frame_char

// The list position of a window: the first item shown and the current item
// (what HostService may move), and the items per row.
struct ListPosition : ServicePosition {
  int columns = 1;
};

// The window stack over the host's text screen. Opening a window saves the
// cells it will cover (frame, shadow and a spare column each side) and the
// window state; closing it puts both back. The window state: the current
// and parent areas, the colours, the list options and the list positions.
class WindowStack {
 public:
  WindowStack(pc98::Machine& machine, const HostLink& link);
  ~WindowStack();
  WindowStack(const WindowStack&) = delete;
  WindowStack& operator=(const WindowStack&) = delete;

  const pc98::ScreenGeometry& geometry() const { return geometry_; }
  void UseHiResGeometry();

  static int SaveBlockSize(int width, int height) { return width * height * 3; }
  void SaveScreenBlock(int x, int y, int w, int h, uint8_t* buffer) const;
  void RestoreScreenBlock(int x, int y, int w, int h, const uint8_t* buffer) const;

  // Pushes a window of inner size w x h; the next colours and list options
  // become current.
  void OpenWindow(int x, int y, int w, int h);
  // Pops the top window and restores all it saved; nothing on an empty stack.
  void CloseWindow();
  int depth() const { return static_cast<int>(windows_.size()); }
  // The saved block of the top window (for tests of its format).
  std::vector<uint8_t> TopWindowCells() const;

  // Frames the current window when its list options say framed.
  void DrawWindowFrame(std::string_view upper, std::string_view lower);
  void DrawFrame(int x, int y, int w, int h, uint16_t frameAttr, uint16_t upperAttr, uint16_t lowerAttr, bool shadow,
                 std::string_view upper, std::string_view lower);
  void ClearArea(int x, int y, int w, int h, uint16_t attribute);
  void ClearWindow();
  // Text at a cell in an attribute word, through the console.
  void WriteAt(int column, int row, std::string_view text, uint16_t attribute);

  ColorSet& nextColors() { return nextColors_; }
  // NextColors := the ColorSet at `colorTableOffset` of the host's ColorTable.
  void UseHostColors(int colorTableOffset);
  const ColorSet& currentColors() const { return currentColors_; }
  ListOptions& nextListOptions() { return nextListOptions_; }
  const ListOptions& currentListOptions() const { return currentListOptions_; }
  const ScreenArea& currentArea() const { return currentArea_; }
  const ScreenArea& parentArea() const { return parentArea_; }

  // The list position of the current window, which the list routines move.
  ListPosition& listPosition() { return list_; }
  const ListPosition& listPosition() const { return list_; }
  // The current window as a waiting routine hands it to HostService.
  ServiceWindow serviceWindow() const;

 private:
  struct WindowRecord;

  pc98::Machine& machine_;
  const HostLink& link_;
  pc98::ScreenGeometry geometry_ = pc98::kNormalScreen;
  ColorSet nextColors_ = kBuiltInColors;
  ColorSet currentColors_ = kBuiltInColors;
  ListOptions nextListOptions_{1, 1, 0, 1};
  ListOptions currentListOptions_{1, 1, 0, 1};
  ScreenArea currentArea_{1, 1, 0, 0};
  ScreenArea parentArea_{1, 1, 0, 0};
  ListPosition list_;
  ListPosition parentList_{{0, 0}, 0};
  std::vector<std::unique_ptr<WindowRecord>> windows_;
};

}  // namespace addinrt

#endif  // ADDINRT_WINDOWS_H_
