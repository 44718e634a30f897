#ifndef UTIL_ESCAPE_TEXT_H_
#define UTIL_ESCAPE_TEXT_H_

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace util {

// Text from outside (an argument, a file's name, a line of a batch, a DOS
// path) as a message shows it: nothing in it can act on the terminal the
// message lands on. One byte is written <$hh>, as a key script writes it.

// UTF-8 characters as they are; control characters (C0, DEL and C1) and
// bytes that are not UTF-8 as <$hh>.
std::string SpelledForTerminal(std::string_view text);

// The same between double quotes: "A:\<$1B>[2J.DAT".
std::string QuotedForTerminal(std::string_view text);

// Shift-JIS text (a DOS path, a message in the machine's code page) as
// UTF-8, a character CP932 lacks as its bytes, then spelled as above.
std::string SpelledDosText(std::string_view cp932);
std::string QuotedDosText(std::string_view cp932);

// What is written to it reaches `to` a line at a time, each line spelled
// as above (its line end kept), so no message can pass a control byte on.
// A flush passes on the part of a line written so far.
class SpelledLinesBuffer : public std::streambuf {
 public:
  explicit SpelledLinesBuffer(std::ostream& to) : to_(to) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void PassOn();
  std::ostream& to_;
  std::string line_;
};

class SpelledLines : private SpelledLinesBuffer, public std::ostream {
 public:
  explicit SpelledLines(std::ostream& to) : SpelledLinesBuffer(to), std::ostream(this) {}
  ~SpelledLines() override { flush(); }
};

}  // namespace util

#endif  // UTIL_ESCAPE_TEXT_H_
