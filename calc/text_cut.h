#ifndef CALC_TEXT_CUT_H_
#define CALC_TEXT_CUT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace calc {

// The first `limit` bytes of a Shift-JIS text, one byte fewer when the cut
// would leave the first half of a double-byte character behind.
std::string CutText(std::string_view s, size_t limit);

}  // namespace calc

#endif  // CALC_TEXT_CUT_H_
