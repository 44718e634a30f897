#include "pc98/dos_names.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "pc98/dos_path.h"
#include "util/shift_jis.h"
#include "util/utf8.h"

namespace pc98 {
namespace {

// ---- Host names and DOS names -------------------------------------------

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name in the other form, through the one converter, when it comes back
// unchanged (so each side has one name for the file).
std::optional<std::string> ExactDosName(std::string_view host) {
  std::optional<std::string> dos = util::Utf8ToCp932Exact(host);
  if (!dos || util::Cp932ToUtf8Exact(*dos) != host) return std::nullopt;
  return dos;
}

std::optional<std::string> ExactHostName(std::string_view dos) {
  std::optional<std::string> host = util::Cp932ToUtf8Exact(dos);
  if (!host || util::Utf8ToCp932Exact(*host) != dos) return std::nullopt;
  return host;
}

// The UTF-8 characters of s, or nothing if s is not UTF-8.
std::optional<std::vector<std::string_view>> Utf8Chars(std::string_view s) {
  std::vector<std::string_view> chars;
  while (!s.empty()) {
    const size_t n = util::Utf8Length(s);
    if (n == 0) return std::nullopt;
    chars.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return chars;
}

struct DosForm {
  std::string name;
  bool exact = true;  // false: characters were lost, the name needs an alias
};

DosForm HostNameToDos(const std::string& host) {
  if (IsAscii(host)) return {host, true};
  if (auto sj = ExactDosName(host)) return {*sj, true};
  auto chars = Utf8Chars(host);
  if (!chars) return {host, true};  // not UTF-8: taken as Shift-JIS bytes
  DosForm form{"", false};
  for (std::string_view ch : *chars)
    if (auto sj = ExactDosName(ch)) form.name += *sj;
  return form;
}

// ---- Aliases ----------------------------------------------------------------

// A pair, or a byte a name may hold (a lead byte without its trail may not).
bool IsNameChar(std::string_view s, size_t i) {
  return util::Cp932CharLength(s, i) == 2 || IsNameByte(static_cast<unsigned char>(s[i]));
}

// The first `max` bytes of the characters of s that a DOS name may hold.
std::string ValidChars(std::string_view s, size_t max) {
  std::string out;
  for (size_t i = 0; i < s.size(); i += util::Cp932CharLength(s, i)) {
    size_t n = util::Cp932CharLength(s, i);
    if (!IsNameChar(s, i)) continue;
    if (out.size() + n > max) break;
    out.append(s.substr(i, n));
  }
  return UpperAsciiPairwise(out);
}

// What every alias of a name is made from: STEM and EXT.
struct AliasParts {
  std::string stem;
  std::string ext;
};

AliasParts PartsFor(std::string_view form) {
  size_t lastDot = std::string_view::npos;
  for (size_t i = 0; i < form.size(); i += util::Cp932CharLength(form, i))
    if (form[i] == '.') lastDot = i;
  std::string_view base = form, ext;
  if (lastDot != std::string_view::npos && lastDot > 0) {
    base = form.substr(0, lastDot);
    ext = form.substr(lastDot + 1);
  }
  return {ValidChars(base, 6), ValidChars(ext, 3)};
}

std::string AliasFor(const AliasParts& parts, int number) {
  std::string digits = "~" + std::to_string(number);
  std::string alias = std::string(util::CutWhole(parts.stem, 8 - digits.size(), util::LeadBytes::kConsole)) + digits;
  if (!parts.ext.empty()) alias += "." + parts.ext;
  return alias;
}

}  // namespace

std::vector<std::string> DosNamesFor(const std::vector<std::string>& hostNames) {
  std::vector<DosForm> forms;
  forms.reserve(hostNames.size());
  for (const std::string& h : hostNames) forms.push_back(HostNameToDos(h));

  std::vector<std::string> dos(hostNames.size());
  std::unordered_set<std::string> taken;
  taken.reserve(hostNames.size() * 2);
  for (size_t i = 0; i < forms.size(); ++i) {
    if (!forms[i].exact || !IsValid83(forms[i].name)) continue;
    std::string up = UpperAsciiPairwise(forms[i].name);
    if (taken.insert(up).second) dos[i] = std::move(up);
  }

  // Each STEM~.EXT counts on from its last number: every number below it
  // is taken, so that is the lowest free one, and no name is tried twice.
  std::unordered_map<std::string, int> nextNumber;
  for (size_t i = 0; i < forms.size(); ++i) {
    if (!dos[i].empty()) continue;
    const AliasParts parts = PartsFor(forms[i].name);
    int& n = nextNumber.try_emplace(parts.stem + '.' + parts.ext, 1).first->second;
    for (; n < 1000000; ++n) {
      std::string alias = AliasFor(parts, n);
      if (taken.insert(alias).second) {
        dos[i] = std::move(alias);
        ++n;
        break;
      }
    }
  }
  return dos;
}

std::string DosNameToHost(const std::string& dos) {
  if (IsAscii(dos)) return dos;
  if (auto u = ExactHostName(dos)) return *u;
  return dos;
}

}  // namespace pc98
