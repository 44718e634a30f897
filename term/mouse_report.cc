#include "term/mouse_report.h"

#include <algorithm>
#include <array>

namespace term {
namespace {

// Longer numbers are no coordinates of any terminal.
constexpr int kMaxDigits = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numbers of "n;n;n" from `in[pos]` up to a byte that is neither a
// digit nor ';'. Sets `end` to that byte's position (in.size() when the
// input stops first); false when a number is too long or missing.
bool ReadNumbers(std::string_view in, size_t pos, std::array<int, 3>& numbers, int& count, size_t& end) {
  count = 0;
  int digits = 0;
  int value = 0;
  for (; pos < in.size(); ++pos) {
    char c = in[pos];
    if (IsDigit(c)) {
      if (++digits > kMaxDigits) return false;
      value = value * 10 + (c - '0');
    } else if (c == ';') {
      if (digits == 0 || count >= 2) return false;
      numbers[count++] = value;
      value = digits = 0;
    } else {
      break;
    }
  }
  end = pos;
  if (pos < in.size()) {
    if (digits == 0) return false;
    numbers[count++] = value;
  }
  return true;
}

// The button byte of every form, with its offset of 32 taken off (SGR
// sends it without). `released`: the SGR final was 'm'.
MouseReport FromButtonCode(int code, bool released, int column, int row) {
  MouseReport r;
  r.column = column;
  r.row = row;
  int low = code & 3;
  if (code & 64) {
    r.action = MouseReport::Action::kWheel;
    r.button = MouseReport::kNone;
  } else if (code & 32) {
    r.action = MouseReport::Action::kMotion;
    r.button = low;  // the button held while moving, kNone for none
  } else if (released) {
    r.action = MouseReport::Action::kRelease;
    r.button = low;
  } else if (low == 3) {
    r.action = MouseReport::Action::kRelease;  // X10 and urxvt: which one is not said
    r.button = MouseReport::kNone;
  } else {
    r.action = MouseReport::Action::kPress;
    r.button = low;
  }
  return r;
}

MouseParse Incomplete() { return {MouseParse::Status::kIncomplete, 0, {}}; }
MouseParse Junk(size_t length) { return {MouseParse::Status::kJunk, length, {}}; }
MouseParse Report(size_t length, MouseReport r) { return {MouseParse::Status::kReport, length, r}; }

}  // namespace

MouseParse ParseMouseReport(std::string_view in) {
  constexpr std::string_view kCsi = "\x1b[";
  if (in.size() < kCsi.size()) {
    return kCsi.substr(0, in.size()) == in && !in.empty() ? Incomplete() : MouseParse{};
  }
  if (in.substr(0, 2) != kCsi) return {};
  if (in.size() == 2) return Incomplete();

  if (in[2] == 'M') {  // X10: three raw bytes follow
    if (in.size() < 6) return Incomplete();
    int code = static_cast<unsigned char>(in[3]) - 32;
    int column = static_cast<unsigned char>(in[4]) - 32;
    int row = static_cast<unsigned char>(in[5]) - 32;
    if (code < 0 || column < 1 || row < 1) return Junk(6);
    return Report(6, FromButtonCode(code, false, column, row));
  }

  const bool sgr = in[2] == '<';
  if (!sgr && !IsDigit(in[2])) return {};
  std::array<int, 3> n{};
  int count = 0;
  size_t end = 0;
  if (!ReadNumbers(in, sgr ? 3 : 2, n, count, end)) {
    // A long run of digits: an SGR report gone wrong is dropped up to its
    // final byte; anything else is not ours.
    if (!sgr) return {};
    size_t final = in.find_first_of("Mm", 3);
    return final == std::string_view::npos ? Junk(in.size()) : Junk(final + 1);
  }
  if (end == in.size()) return Incomplete();
  const char final = in[end];
  if (sgr) {
    if ((final != 'M' && final != 'm') || count != 3) return Junk(end + 1);
    if (n[1] < 1 || n[2] < 1) return Junk(end + 1);
    return Report(end + 1, FromButtonCode(n[0], final == 'm', n[1], n[2]));
  }
  // urxvt: three numbers and 'M'; other sequences of digits are keys.
  if (final != 'M' || count != 3) return {};
  if (n[0] < 32 || n[1] < 1 || n[2] < 1) return Junk(end + 1);
  return Report(end + 1, FromButtonCode(n[0] - 32, false, n[1], n[2]));
}

void ApplyMouseReport(const MouseReport& report, const pc98::ScreenGeometry& geometry, pc98::MouseDriver& mouse) {
  int column = std::clamp(report.column, 1, geometry.columns);
  int row = std::clamp(report.row, 1, geometry.lines);
  mouse.MoveTo((column - 1) * geometry.cellWidth + geometry.cellWidth / 2,
               (row - 1) * geometry.cellHeight + geometry.cellHeight / 2);
  // PC-98 mice have two buttons: left (0) and right (1).
  auto pcButton = [](int b) { return b == MouseReport::kLeft ? 0 : b == MouseReport::kRight ? 1 : -1; };
  switch (report.action) {
    case MouseReport::Action::kPress:
      if (int b = pcButton(report.button); b >= 0) mouse.SetButton(b, true);
      break;
    case MouseReport::Action::kRelease:
      if (report.button == MouseReport::kNone) {
        for (int b = 0; b < 2; ++b) {
          if (mouse.down(b)) mouse.SetButton(b, false);
        }
      } else if (int b = pcButton(report.button); b >= 0) {
        mouse.SetButton(b, false);
      }
      break;
    case MouseReport::Action::kMotion:
    case MouseReport::Action::kWheel: break;
  }
}

}  // namespace term
