#ifndef PRMCONV_REWRITE_RULES_H_
#define PRMCONV_REWRITE_RULES_H_

#include <string>
#include <string_view>

namespace prmconv {

// Texts of 5.0 files in the host's current syntax. Both cut their result
// at 255 bytes.

// "%", 0..2, a digit, "C" or "c", two digits: two zeros appended
// (%01C02 -> %01C0200).
std::string RewritePercent(std::string_view s);

// A column expression: blanks dropped, capitals, %n -> %0n, DEF -> DIF,
// M( -> M(0, and RM -> RM(0). Shift-JIS characters are passed over
// unchanged (their second byte may lie in a..z).
std::string RewriteExpression(std::string_view s);

}  // namespace prmconv

#endif  // PRMCONV_REWRITE_RULES_H_
