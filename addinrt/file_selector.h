#ifndef ADDINRT_FILE_SELECTOR_H_
#define ADDINRT_FILE_SELECTOR_H_

#include <string_view>

namespace addinrt {

// A directory entry of the selector: a file name, a subdirectory name and
// "\", or a drive letter and ":".
constexpr int kDirEntryWidth = 13;
constexpr int kDirEntrySlot = kDirEntryWidth + 1;
// The selector's entry buffer: room for 128 entries.
constexpr int kDirEntryBufferSize = 1792;
// Each column of the selector's list, in screen cells.
constexpr int kSelectorColumnWidth = 15;

// Texts of the file question (UTF-8; shown in Shift-JIS).
inline constexpr std::string_view kFileNameTitle = "FILENAME";
inline constexpr std::string_view kSelectorHelp = "ESC:中止 CR:選択";

}  // namespace addinrt

#endif  // ADDINRT_FILE_SELECTOR_H_
