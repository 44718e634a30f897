#ifndef ADDINRT_FILE_SELECTOR_H_
#define ADDINRT_FILE_SELECTOR_H_

#include <string>
#include <string_view>

#include "addinrt/item_list.h"
#include "addinrt/line_editor.h"
#include "addinrt/lists.h"
#include "addinrt/windows.h"
#include "pc98/machine.h"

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

// The file selector: a framed list of the subdirectories, the files that
// match the mask and the drives, in which a directory or a drive moves the
// list there and a file answers its path; and the add-ins' file question
// that opens it for a wildcard.
class FileSelector {
 public:
  FileSelector(pc98::Machine& machine, WindowStack& windows, LineEditor& editor, Lists& lists);

  // The entries that fit in `bufferSize` bytes: directories, files, drives,
  // each group sorted. `mask` is expanded in place; `dir` gets its directory.
  int ReadDirectory(int bufferSize, ItemList& entries, std::string& dir, std::string& mask);
  // The chosen path, or "" when cancelled; `mask` keeps the last directory
  // visited.
  std::string FileSelect(int x, int y, int columns, int rows, std::string& mask, std::string_view help);
  // EditLine "FILENAME" on `text` in the input colours, completion with
  // `defaultExt`, the selector ("Directory" colours) for a wildcard. The
  // path, or "" when cancelled; `text` keeps what was typed.
  std::string AskFileName(int x, int y, int width, std::string& text, std::string_view defaultExt,
                          int selectorColumns = 3, int selectorRows = 10);
  int GetCurrentDrive();
  // Selects drive `drive` (0 = A) and answers the number of drives.
  int SelectDrive(int drive);

 private:
  pc98::Machine& machine_;
  WindowStack& windows_;
  LineEditor& editor_;
  Lists& lists_;
};

}  // namespace addinrt

#endif  // ADDINRT_FILE_SELECTOR_H_
