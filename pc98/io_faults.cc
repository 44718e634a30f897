#include "pc98/io_faults.h"

#include "pc98/dos_path.h"

namespace pc98 {
namespace {

// Glob match: "*" any run of bytes, "?" one byte.
bool Glob(std::string_view p, std::string_view s) {
  size_t pi = 0, si = 0, starP = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starS = si;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
      ++pi;
      ++si;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool LastNameHasDot(std::string_view path) {
  size_t slash = path.find_last_of("\\:");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return name.find('.') != std::string_view::npos;
}

}  // namespace

bool IoFaults::PathMatch(std::string_view pattern, std::string_view dosPath) {
  std::string p = UpperAsciiPairwise(pattern), s = UpperAsciiPairwise(dosPath);
  if (Glob(p, s)) return true;
  std::string_view pv = p;
  return pv.size() >= 2 && pv.substr(pv.size() - 2) == ".*" && !LastNameHasDot(s) &&
         Glob(pv.substr(0, pv.size() - 2), s);
}

std::optional<int> IoFaults::OpenFailure(const std::string& dosPath) const {
  for (const OpenFault& f : opens_)
    if (PathMatch(f.pattern, dosPath)) return f.code;
  return std::nullopt;
}

bool IoFaults::TakeVanish(const std::string& dosPath) {
  for (auto it = vanish_.begin(); it != vanish_.end(); ++it) {
    if (PathMatch(*it, dosPath)) {
      vanish_.erase(it);
      return true;
    }
  }
  return false;
}

bool IoFaults::Spend(uint64_t n) {
  if (!diskBudget_) return true;
  if (n > *diskBudget_) return false;
  *diskBudget_ -= n;
  return true;
}

}  // namespace pc98
