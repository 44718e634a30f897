#include "pc98/dos_path.h"

#include "util/shift_jis.h"

namespace pc98 {
namespace {

// A Shift-JIS pair counts as one character, so its trail byte is never
// taken for "\", "." or a letter.
using util::Cp932CharLength;

// The first `max` bytes of s, one less if that would split a pair.
std::string_view CutChars(std::string_view s, size_t max) { return util::CutWhole(s, max, util::LeadBytes::kConsole); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); i += Cp932CharLength(out, i)) out[i] = UpperAscii(out[i]);
  return out;
}

// Position of the first "." not inside a pair, or npos.
size_t FirstDot(std::string_view s) {
  for (size_t i = 0; i < s.size(); i += Cp932CharLength(s, i))
    if (s[i] == '.') return i;
  return std::string_view::npos;
}

// An 8.3 part in its fixed-width search form: cut to `width`, "*" filling
// the rest with "?", blanks after the end.
std::string FixedPart(std::string_view part, size_t width, bool pattern) {
  std::string out;
  for (size_t i = 0; i < part.size() && out.size() < width; i += Cp932CharLength(part, i)) {
    if (pattern && part[i] == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    size_t n = Cp932CharLength(part, i);
    if (out.size() + n > width) break;
    out.append(part.substr(i, n));
  }
  out.resize(width, ' ');
  return out;
}

// Name and extension (without the dot) of an 8.3 name; "." and ".." are
// names of their own.
void NameAndExt(std::string_view s, std::string_view& name, std::string_view& ext) {
  size_t dot = (s == "." || s == "..") ? std::string_view::npos : FirstDot(s);
  name = s.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
}

bool IsRefused(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case ' ':
    case '"':
    case '*':
    case '+':
    case ',':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '|': return true;
    default: return false;
  }
}

}  // namespace

SplitPath Split(std::string_view path) {
  size_t cut = 0;  // just past the last "\" or ":"
  for (size_t i = 0; i < path.size(); i += Cp932CharLength(path, i))
    if (path[i] == '\\' || path[i] == ':') cut = i + 1;
  std::string_view rest = path.substr(cut);
  size_t dot = FirstDot(rest);
  SplitPath out;
  out.dir = CutChars(path.substr(0, cut), 67);
  out.name = CutChars(rest.substr(0, dot), 8);
  if (dot != std::string_view::npos) out.ext = CutChars(rest.substr(dot), 4);
  return out;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pn, pe, nn, ne;
  NameAndExt(pattern, pn, pe);
  NameAndExt(name, nn, ne);
  std::string p = Upper(FixedPart(pn, 8, true) + FixedPart(pe, 3, true));
  std::string n = Upper(FixedPart(nn, 8, false) + FixedPart(ne, 3, false));
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

bool IsValid83(std::string_view name) {
  size_t base = 0, ext = 0;
  bool dot = false;
  for (size_t i = 0; i < name.size();) {
    auto c = static_cast<unsigned char>(name[i]);
    size_t n = 1;
    if (c == '.') {
      if (dot || base == 0) return false;
      dot = true;
    } else if (util::IsCp932LeadByte(c)) {
      if (i + 1 >= name.size() || !util::IsCp932TrailByte(static_cast<unsigned char>(name[i + 1]))) {
        return false;
      }
      n = 2;
    } else if (IsRefused(c)) {
      return false;
    }
    if (c != '.') (dot ? ext : base) += n;
    i += n;
  }
  return base >= 1 && base <= 8 && ext <= 3 && (!dot || ext >= 1);
}

bool IsNameByte(unsigned char c) { return c != '.' && !util::IsCp932LeadByte(c) && !IsRefused(c); }

bool HasWildcard(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

std::string DosComponentName(std::string_view comp) {
  if (comp == "." || comp == "..") return std::string(comp);
  const size_t dot = comp.find('.');
  std::string out(CutChars(comp.substr(0, dot), 8));
  if (dot != std::string_view::npos && dot + 1 < comp.size())
    out += "." + std::string(CutChars(comp.substr(dot + 1), 3));
  return Upper(out);
}

std::string UpperAsciiPairwise(std::string_view s) { return Upper(s); }

}  // namespace pc98
