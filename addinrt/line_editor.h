#ifndef ADDINRT_LINE_EDITOR_H_
#define ADDINRT_LINE_EDITOR_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "addinrt/host_link.h"
#include "addinrt/key_input.h"
#include "addinrt/windows.h"
#include "pc98/machine.h"

namespace addinrt {

// The one-row editor in a framed window that all text input goes through,
// and the number fields built on it. Always inserting, up to 255 bytes
// (EditBuffer::kCapacity); a double-byte character is never split; the
// first key typed replaces the initial text.
class LineEditor {
 public:
  LineEditor(pc98::Machine& machine, HostLink& link, KeyInput& keys, WindowStack& windows);

  // Edits `value` through a visible part of w cells. True when confirmed
  // (value then holds the text without trailing blanks); false when
  // cancelled (value unchanged).
  bool EditLine(int x, int y, int w, std::string& value, std::string_view upper, std::string_view lower);
  // The value as a field of its own; a text that does not parse keeps it.
  int16_t EditInteger(int x, int y, std::string_view prompt, int16_t value);
  double EditReal(int x, int y, std::string_view prompt, double value);

 private:
  pc98::Machine& machine_;
  HostLink& link_;
  KeyInput& keys_;
  WindowStack& windows_;
};

}  // namespace addinrt

#endif  // ADDINRT_LINE_EDITOR_H_
