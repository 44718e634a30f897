#ifndef TERM_TEXT_WRAP_H_
#define TERM_TEXT_WRAP_H_

#include <string>
#include <string_view>
#include <vector>

namespace term {

// One character of a UTF-8 text as the terminal shows it: control
// characters, broken bytes and blanks are a blank; `width` from wcwidth in
// the terminal's locale (a character it cannot place takes one cell).
struct TextChar {
  std::string bytes;
  int width = 1;
  bool blank = false;
};
std::vector<TextChar> TerminalChars(std::string_view utf8);

// Terminal cells a UTF-8 text takes.
int TextWidth(std::string_view utf8);

// UTF-8 text broken into lines of at most `width` terminal cells, for the
// rows the terminal writes itself (the help line, the whole status line,
// the request to enlarge). Lines break at blanks, or between two
// characters when either is double-width (Japanese has no blanks); only a
// word longer than a whole line is cut between characters. The blanks at
// a break go; those the text begins with stay. Control characters are
// blanks. Nothing when the text holds no word.
std::vector<std::string> WrapWords(std::string_view utf8, int width);

}  // namespace term

#endif  // TERM_TEXT_WRAP_H_
