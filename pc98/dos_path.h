#ifndef PC98_DOS_PATH_H_
#define PC98_DOS_PATH_H_

#include <string>
#include <string_view>

namespace pc98 {

constexpr size_t kMaxPath = 79;

// A path split as DOS's FSplit does: dir up to and including the last "\"
// or ":" (at most 67), name up to 8, ext the dot and up to 3 more.
struct SplitPath {
  std::string dir;
  std::string name;
  std::string ext;
};
SplitPath Split(std::string_view path);

// DOS wildcard match of an 8.3 name ("NAME.EXT" or "NAME") against a pattern:
// name and extension compared separately, "*" fills the rest of its part
// with "?", "?" matches any character or the end. Case is ignored for ASCII.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// True when `name` is a valid DOS 8.3 name as it stands (upper or lower
// case ASCII letters allowed; base 1..8, extension 0..3, no second dot, no
// blanks or characters DOS refuses).
bool IsValid83(std::string_view name);
// True for a single-byte character a DOS name may hold besides the dot.
bool IsNameByte(unsigned char c);

bool HasWildcard(std::string_view path);

// A path component as DOS reads it: name cut to 8, extension to 3, ASCII
// letters in upper case, "FOO." as "FOO"; "." and ".." as they are.
std::string DosComponentName(std::string_view comp);

// ASCII letters in upper case, the text walked pairwise
// (util::Cp932CharLength), so a trail byte that happens to be a letter is
// left alone. (A cut is util::CutWhole with the console's lead bytes.)
std::string UpperAsciiPairwise(std::string_view s);

}  // namespace pc98

#endif  // PC98_DOS_PATH_H_
