#include "pc98/key_script.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "pc98/keyboard.h"
#include "util/escape_text.h"
#include "util/number_syntax.h"
#include "util/shift_jis.h"
#include "util/utf8.h"

namespace pc98 {
namespace {

using pc98::KeyEvent;
using pc98::ScriptEvent;

struct NamedKey {
  std::string_view name;
  KeyEvent key;
};

constexpr NamedKey kNamedKeys[] = {
    {"CR", {0x0D, 0, 0}},
    {"ESC", {0x1B, 0, 0}},
    {"BS", {0x08, 0, 0}},
    {"TAB", {0x09, 0, 0}},
    {"DEL", {0, pc98::ext::kDelete, 0}},
    {"INS", {0, pc98::ext::kInsert, 0}},
    {"UP", {0, pc98::ext::kUp, 0}},
    {"DOWN", {0, pc98::ext::kDown, 0}},
    {"LEFT", {0, pc98::ext::kLeft, 0}},
    {"RIGHT", {0, pc98::ext::kRight, 0}},
    {"HOME", {0, pc98::ext::kHomeClr, 0}},
    {"S-HOME", {0, pc98::ext::kShiftHome, pc98::kShiftBit}},
    {"ROLLUP", {0, pc98::ext::kRollUp, 0}},
    {"ROLLDOWN", {0, pc98::ext::kRollDown, 0}},
    {"GRPH-81", {0x81, 0, pc98::kGrphBit}},
    {"S-GRPH-81", {0x81, 0, pc98::kGrphBit | pc98::kShiftBit}},
    {"C-GRPH-81", {0x81, 0, pc98::kGrphBit | pc98::kCtrlBit}},
    {"LT", {'<', 0, 0}},
};

// Builds the event list; every step takes the delay that <WAIT> gathered.
class Builder {
 public:
  void Step(ScriptEvent e, bool withPrevious = false) {
    e.withPrevious = withPrevious;
    if (!withPrevious) {
      e.delayMs = pendingDelay_;
      pendingDelay_ = 0;
    }
    events_.push_back(e);
  }
  void Key(KeyEvent k) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::kKey;
    e.key = k;
    Step(e);
  }
  void Move(int x, int y, bool withPrevious = false) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::kMouseMove;
    e.x = x;
    e.y = y;
    Step(e, withPrevious);
  }
  void Button(int button, bool down, bool withPrevious = false) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::kMouseButton;
    e.button = button;
    e.down = down;
    Step(e, withPrevious);
  }
  void Screen() {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::kScreen;
    Step(e);
  }
  void Wait(uint32_t ms) { pendingDelay_ += ms; }
  std::vector<ScriptEvent> Take() { return std::move(events_); }

 private:
  std::vector<ScriptEvent> events_;
  uint32_t pendingDelay_ = 0;
};

std::string At(size_t pos) { return "key script, position " + std::to_string(pos + 1) + ": "; }

// A number of a token: decimal digits, no sign; a larger one than an int
// holds is out of every token's range anyway.
std::optional<int> Number(std::string_view s) {
  const std::optional<uint64_t> v = util::ReadCount(s);
  if (!v || *v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
  return static_cast<int>(*v);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The words of a token body, split at blanks.
std::vector<std::string_view> Words(std::string_view body) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && body[i] == ' ') ++i;
    size_t start = i;
    while (i < body.size() && body[i] != ' ') ++i;
    if (i > start) words.push_back(body.substr(start, i - start));
  }
  return words;
}

class Parser {
 public:
  Parser(std::string_view script, const pc98::ScreenGeometry& g) : s_(script), g_(g) {}

  KeyScript Run() {
    size_t i = 0;
    while (i < s_.size() && error_.empty()) {
      char c = s_[i];
      if (c == '<') {
        size_t close = s_.find('>', i + 1);
        if (close == std::string_view::npos) {
          error_ = At(i) + "\"<\" without \">\" (a literal \"<\" is <LT>)";
          break;
        }
        Token(s_.substr(i + 1, close - i - 1), i);
        i = close + 1;
      } else if (c == '\r' || c == '\n') {
        ++i;
      } else {
        i += Text(i);
      }
    }
    if (!error_.empty()) return util::Status::Error(error_);
    return out_.Take();
  }

 private:
  // Types one UTF-8 character; answers how many bytes it took (0 on error).
  size_t Text(size_t i) {
    size_t n = util::Utf8Length(s_.substr(i));
    if (n == 0) {
      error_ = At(i) + "the text is not UTF-8";
      return 0;
    }
    std::string_view ch = s_.substr(i, n);
    std::string sj = n == 1 ? std::string(ch) : util::Utf8ToCp932(ch);
    if (sj.empty() || (sj == "?" && ch != "?")) {
      error_ = At(i) + "\"" + util::SpelledForTerminal(ch) + "\" has no Shift-JIS code";
      return 0;
    }
    for (char b : sj) out_.Key({static_cast<uint8_t>(b), 0, 0});
    return n;
  }

  void Token(std::string_view body, size_t pos) {
    std::vector<std::string_view> w = Words(body);
    std::string shown = "<" + util::SpelledForTerminal(body) + ">";
    if (w.empty()) {
      error_ = At(pos) + "empty token " + shown;
      return;
    }
    std::string_view name = w[0];
    size_t args = w.size() - 1;
    auto bad = [&](std::string_view why) { error_ = At(pos) + std::string(why) + " in " + shown; };

    if (args == 0) {
      for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) return out_.Key(k.key);
      }
      if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        auto n = Number(name.substr(1));
        if (n && *n >= 1 && *n <= 10) {
          return out_.Key({0, static_cast<uint8_t>(pc98::ext::kF1 + *n - 1), 0});
        }
      }
      if (name.size() == 2 && name[0] == '^' && name[1] >= '@' && name[1] <= '_') {
        return out_.Key({static_cast<uint8_t>(name[1] - '@'), 0, 0});
      }
      if (name.size() == 3 && name[0] == '$') {
        int hi = HexDigit(name[1]), lo = HexDigit(name[2]);
        if (hi < 0 || lo < 0) return bad("not two hex digits");
        return out_.Key({static_cast<uint8_t>(hi * 16 + lo), 0, 0});
      }
      if (name == "SCREEN") return out_.Screen();
      if (name == "LDOWN") return out_.Button(0, true);
      if (name == "LUP") return out_.Button(0, false);
      if (name == "RDOWN") return out_.Button(1, true);
      if (name == "RUP") return out_.Button(1, false);
      if (name == "RCLICK") {
        out_.Button(1, true);
        return out_.Button(1, false, true);
      }
    }

    if (name == "WAIT") {
      if (args != 1) return bad("one number of milliseconds expected");
      auto ms = Number(w[1]);
      if (!ms || *ms < 0 || *ms > 86400000) return bad("a wait of 0 to 86400000 ms expected");
      return out_.Wait(static_cast<uint32_t>(*ms));
    }
    if (name == "MOVEPX") {
      if (args != 2) return bad("two pixel coordinates expected");
      auto x = Number(w[1]), y = Number(w[2]);
      if (!x || !y || *x < 0 || *y < 0 || *x > 32767 || *y > 32767) {
        return bad("pixel coordinates of 0 to 32767 expected");
      }
      return out_.Move(static_cast<int>(*x), static_cast<int>(*y));
    }
    if (name == "MOVE" || name == "CLICK" || name == "DBLCLICK") {
      if (args != 2) return bad("a column and a row expected");
      auto col = Number(w[1]), row = Number(w[2]);
      if (!col || !row || *col < 1 || *col > g_.columns || *row < 1 || *row > g_.lines) {
        return bad("a cell of columns 1-" + std::to_string(g_.columns) + " and rows 1-" + std::to_string(g_.lines) +
                   " expected");
      }
      int x = static_cast<int>(*col - 1) * g_.cellWidth + g_.cellWidth / 2;
      int y = static_cast<int>(*row - 1) * g_.cellHeight + g_.cellHeight / 2;
      out_.Move(x, y);
      if (name == "MOVE") return;
      out_.Button(0, true, true);
      out_.Button(0, false, true);
      if (name == "DBLCLICK") {
        out_.Wait(20);
        out_.Button(0, true);
        out_.Button(0, false, true);
      }
      return;
    }
    error_ = At(pos) + "unknown token " + shown;
  }

  std::string_view s_;
  const pc98::ScreenGeometry& g_;
  Builder out_;
  std::string error_;
};

}  // namespace

KeyScript ParseKeyScript(std::string_view script, const pc98::ScreenGeometry& geometry) {
  return Parser(script, geometry).Run();
}

}  // namespace pc98
