#include "addinrt/line_editor.h"

#include <string>

#include "addinrt/line_edit.h"
#include "addinrt/number_text.h"
#include "addinrt/sci_text.h"

namespace addinrt {

namespace {

// The number fields: their visible width, and the integer's right-aligned text.
constexpr int kNumberFieldWidth = 25;
constexpr size_t kIntegerTextWidth = 6;

}  // namespace

LineEditor::LineEditor(pc98::Machine& machine, HostLink& link, KeyInput& keys, WindowStack& windows)
    : machine_(machine), link_(link), keys_(keys), windows_(windows) {}

bool LineEditor::EditLine(int x, int y, int w, std::string& value, std::string_view upper, std::string_view lower) {
  if (w < 1) w = 1;
  windows_.OpenWindow(x, y, w + 2, 1);
  windows_.DrawWindowFrame(upper, lower);
  keys_.FlushKeyboard();
  LineEdit edit(machine_.console(), link_, keys_, windows_, w, value);
  const bool confirmed = edit.Run();
  if (confirmed) value = edit.text();
  windows_.CloseWindow();
  machine_.console().SetAttribute(kPlainAttribute);
  keys_.SetCursorOptions(kCursorHidden);
  return confirmed;
}

int16_t LineEditor::EditInteger(int x, int y, std::string_view prompt, int16_t value) {
  std::string text = std::to_string(value);
  if (text.size() < kIntegerTextWidth) text.insert(0, kIntegerTextWidth - text.size(), ' ');
  int32_t parsed;
  if (EditLine(x, y, kNumberFieldWidth, text, prompt, "") && ParseLongInteger(text, parsed))
    return static_cast<int16_t>(parsed);
  return value;
}

double LineEditor::EditReal(int x, int y, std::string_view prompt, double value) {
  std::string text = SciText(value, kDialogSciWidth);
  double parsed;
  if (EditLine(x, y, kNumberFieldWidth, text, prompt, "") && ParseReal(text, parsed)) return parsed;
  return value;
}

}  // namespace addinrt
