#include "term/key_decoder.h"

#include <optional>
#include <string>

#include "util/shift_jis.h"
#include "util/utf8.h"

namespace term {
namespace {

using pc98::KeyEvent;
namespace ext = pc98::ext;

constexpr char kEsc = '\x1b';
constexpr unsigned char kCtrlC = 0x03;
// The key that stands for GRPH held with the key of character 81h.
constexpr uint8_t kGrphCharacter = 0x81;
// No terminal sends a longer control sequence for a key.
constexpr size_t kMaxSequence = 32;

KeyEvent Extended(uint8_t code, uint8_t shift = 0) { return {0, code, shift}; }
KeyEvent Character(uint8_t ch, uint8_t shift = 0) { return {ch, 0, shift}; }

// xterm's modifier parameter (1 + shift 1, alt 2, ctrl 4) as shift-state bits.
uint8_t ModifierBits(int parameter) {
  if (parameter < 2) return 0;
  int bits = parameter - 1;
  uint8_t s = 0;
  if (bits & 1) s |= pc98::kShiftBit;
  if (bits & 4) s |= pc98::kCtrlBit;
  return s;
}

std::optional<KeyEvent> Home(uint8_t shift) {
  // SHIFT + HOME CLR is a key of its own on the PC-98.
  if (shift & pc98::kShiftBit) return Extended(ext::kShiftHome, shift);
  return Extended(ext::kHomeClr, shift);
}
std::optional<KeyEvent> End(uint8_t shift) { return Extended(ext::kShiftHome, shift | pc98::kShiftBit); }
std::optional<KeyEvent> FunctionKey(int n, uint8_t shift) {
  if (n >= 1 && n <= 10) return Extended(static_cast<uint8_t>(ext::kF1 + n - 1), shift);
  if (n == 12) return Character(kGrphCharacter, shift | pc98::kGrphBit);
  return std::nullopt;
}

// The keys of the letter finals (CSI and SS3): arrows, Home, End, F1-F4.
std::optional<KeyEvent> LetterKey(char final, uint8_t shift) {
  switch (final) {
    case 'A': return Extended(ext::kUp, shift);
    case 'B': return Extended(ext::kDown, shift);
    case 'C': return Extended(ext::kRight, shift);
    case 'D': return Extended(ext::kLeft, shift);
    case 'H': return Home(shift);
    case 'F': return End(shift);
    case 'P': return FunctionKey(1, shift);
    case 'Q': return FunctionKey(2, shift);
    case 'R': return FunctionKey(3, shift);
    case 'S': return FunctionKey(4, shift);
    default: return std::nullopt;
  }
}

// The keys of "CSI n ~" (and rxvt's "$", "^", "@" forms).
std::optional<KeyEvent> TildeKey(int n, uint8_t shift) {
  switch (n) {
    case 1:
    case 7: return Home(shift);
    case 4:
    case 8: return End(shift);
    case 2: return Extended(ext::kInsert, shift);
    case 3: return Extended(ext::kDelete, shift);
    case 5: return Extended(ext::kRollUp, shift);
    case 6: return Extended(ext::kRollDown, shift);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return FunctionKey(n - 10, shift);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return FunctionKey(n - 11, shift);
    case 23:
    case 24: return FunctionKey(n - 12, shift);
    default: return std::nullopt;
  }
}

// "1;5" -> {1, 5}; empty fields count as 1, as terminals mean them.
std::vector<int> Parameters(std::string_view p) {
  std::vector<int> out;
  if (p.empty()) return out;
  int v = 0;
  bool any = false;
  for (char c : p) {
    if (c == ';') {
      out.push_back(any ? v : 1);
      v = 0;
      any = false;
    } else if (c >= '0' && c <= '9') {
      if (v < 10000) v = v * 10 + (c - '0');
      any = true;
    }
  }
  out.push_back(any ? v : 1);
  return out;
}

std::optional<KeyEvent> CsiKey(std::string_view params, char final) {
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return std::nullopt;  // replies, not keys
  std::vector<int> p = Parameters(params);
  int first = p.empty() ? 1 : p[0];
  uint8_t modifiers = ModifierBits(p.size() >= 2 ? p[1] : 1);
  switch (final) {
    case '~': return TildeKey(first, modifiers);
    case '$': return TildeKey(first, modifiers | pc98::kShiftBit);
    case '^': return TildeKey(first, modifiers | pc98::kCtrlBit);
    case '@': return TildeKey(first, modifiers | pc98::kShiftBit | pc98::kCtrlBit);
    default: return LetterKey(final, modifiers);
  }
}

class Decoder {
 public:
  Decoder(std::string_view in, bool flush) : in_(in), flush_(flush) {}

  DecodedInput Run() {
    size_t pos = 0;
    while (pos < in_.size()) {
      size_t n = One(in_.substr(pos));
      if (n == 0) break;  // wait for the rest
      pos += n;
    }
    out_.consumed = pos;
    return std::move(out_);
  }

 private:
  // Bytes taken at the start of `s`, 0 when it must wait for more input.
  size_t One(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == kEsc) return Escape(s);
    if (c == 0x7F) return Key(Character(0x08));
    if (c == 0x00) return 1;  // CTRL+@ would read as an extended key
    if (c == kCtrlC) {
      out_.events.push_back({TermEvent::Kind::kInterrupt, {}, {}});
      return 1;
    }
    if (c < 0x20) {
      bool plain = c == 0x08 || c == 0x09 || c == 0x0D || c == 0x0A;
      return Key(Character(c, plain ? 0 : pc98::kCtrlBit));
    }
    if (c < 0x80) return Key(Character(c));
    return Utf8(s);
  }

  size_t Key(std::optional<KeyEvent> key, size_t length = 1) {
    if (key) out_.events.push_back({TermEvent::Kind::kKey, *key, {}});
    return length;
  }

  // The bytes are all there is so far: wait, or give up on them.
  size_t Fragment(std::string_view s) { return flush_ ? s.size() : 0; }

  size_t Escape(std::string_view s) {
    if (s.size() == 1) return flush_ ? Key(Character(0x1B)) : 0;
    MouseParse mouse = ParseMouseReport(s);
    switch (mouse.status) {
      case MouseParse::Status::kReport:
        out_.events.push_back({TermEvent::Kind::kMouse, {}, mouse.report});
        return mouse.length;
      case MouseParse::Status::kJunk: return mouse.length;
      case MouseParse::Status::kIncomplete: return Fragment(s);
      case MouseParse::Status::kNotMouse: break;
    }
    if (s[1] == '[') return Csi(s);
    if (s[1] == 'O') return Ss3(s);
    // ESC and something else: the ESC key, and the rest on its own.
    return Key(Character(0x1B));
  }

  size_t Ss3(std::string_view s) {
    if (s.size() < 3) return Fragment(s);
    if (s[2] == 'M') return Key(Character(0x0D), 3);  // keypad Enter
    return Key(LetterKey(s[2], 0), 3);
  }

  size_t Csi(std::string_view s) {
    // The linux console's F1-F5: ESC [ [ A..E.
    if (s.size() >= 3 && s[2] == '[') {
      if (s.size() < 4) return Fragment(s);
      char f = s[3];
      return Key(f >= 'A' && f <= 'E' ? FunctionKey(f - 'A' + 1, 0) : std::nullopt, 4);
    }
    size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;  // parameters
    std::string_view params = s.substr(2, i - 2);
    if (i < s.size() && s[i] == '$') return Key(CsiKey(params, '$'), i + 1);  // rxvt
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;                 // intermediates
    if (i >= s.size()) return i >= kMaxSequence ? s.size() : Fragment(s);
    const auto final = static_cast<unsigned char>(s[i]);
    if (final < 0x40 || final > 0x7E) return i;  // broken off: drop what came so far
    return Key(CsiKey(params, static_cast<char>(final)), i + 1);
  }

  size_t Utf8(std::string_view s) {
    const util::Utf8Scan scan = util::ScanUtf8(s);
    if (scan.cut) return Fragment(s);
    if (!scan.complete) return scan.length;  // not UTF-8: dropped
    const size_t n = scan.length;
    std::string sjis = util::Utf8ToCp932(s.substr(0, n));
    if (sjis == "?") return n;  // no such character on the PC-98
    for (char b : sjis) out_.events.push_back({TermEvent::Kind::kKey, Character(static_cast<uint8_t>(b)), {}});
    return n;
  }

  std::string_view in_;
  bool flush_;
  DecodedInput out_;
};

}  // namespace

DecodedInput DecodeInput(std::string_view in, bool flush) { return Decoder(in, flush).Run(); }

}  // namespace term
