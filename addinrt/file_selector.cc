#include "addinrt/file_selector.h"

#include "addinrt/file_names.h"
#include "addinrt/sjis_text.h"
#include "addinrt/sort_items.h"
#include "pc98/dos_files.h"
#include "pc98/dos_path.h"
#include "util/shift_jis.h"

namespace addinrt {

namespace {

// The selector lists files of any extension unless the mask names one.
constexpr std::string_view kAnyExtension = ".*";

std::string Cut(std::string s, size_t max = pc98::kMaxPath) {
  if (s.size() > max) s.resize(max);
  return s;
}

// Adds an entry while the buffer has room.
bool AddEntry(ItemList& entries, int& n, int limit, std::string_view text) {
  if (n >= limit) return false;
  entries.Resize(n + 1);
  entries.Set(n, text);
  ++n;
  return true;
}

}  // namespace

FileSelector::FileSelector(pc98::Machine& machine, WindowStack& windows, LineEditor& editor, Lists& lists)
    : machine_(machine), windows_(windows), editor_(editor), lists_(lists) {}

int FileSelector::GetCurrentDrive() { return machine_.files().CurrentDrive(); }

int FileSelector::SelectDrive(int drive) { return machine_.files().SelectDrive(drive); }

int FileSelector::ReadDirectory(int bufferSize, ItemList& entries, std::string& dir, std::string& mask) {
  pc98::DosFiles& files = machine_.files();
  mask = Cut(files.FullPath(mask));
  dir = pc98::Split(mask).dir;
  const int limit = bufferSize / kDirEntrySlot;
  entries = ItemList(kDirEntryWidth);
  int n = 0;

  pc98::FindState search;
  pc98::FindEntry found;
  for (int r = files.FindFirst(dir + "*.*", pc98::kAttrDirectory, search, found); r == 0 && n < limit;
       r = files.FindNext(search, found)) {
    if (found.attr & pc98::kAttrDirectory) AddEntry(entries, n, limit, found.name + "\\");
  }
  SortItems(entries.data(), n, kDirEntrySlot, CompareNameItems);

  const int firstFile = n;
  const uint8_t fileAttrs = pc98::kAttrReadOnly | pc98::kAttrHidden | pc98::kAttrSystem | pc98::kAttrArchive;
  for (int r = files.FindFirst(mask, fileAttrs, search, found); r == 0 && n < limit;
       r = files.FindNext(search, found)) {
    AddEntry(entries, n, limit, found.name);
  }
  SortItems(entries.data() + static_cast<size_t>(firstFile) * kDirEntrySlot, n - firstFile, kDirEntrySlot,
            CompareNameItems);

  const int drives = SelectDrive(GetCurrentDrive());
  for (int d = 0; d < drives && n < limit; ++d) {
    AddEntry(entries, n, limit, std::string(1, static_cast<char>('A' + d)) + ":");
  }
  return n;
}

std::string FileSelector::FileSelect(int x, int y, int columns, int rows, std::string& mask, std::string_view help) {
  const ListOptions saved = windows_.nextListOptions();
  lists_.SetListOptions(0, 0, 0, 1);
  windows_.OpenWindow(x, y, columns * kSelectorColumnWidth, rows);

  ItemList entries(kDirEntryWidth);
  std::string dir, name, ext;
  CompleteFileName(machine_.files(), mask, dir, name, ext, kAnyExtension);
  int16_t r = -1;
  std::string entry;
  for (;;) {
    windows_.listPosition().top = 0;
    windows_.listPosition().current = 0;
    const int n = ReadDirectory(kDirEntryBufferSize, entries, dir, mask);
    windows_.DrawWindowFrame(mask, help);
    uint8_t doubleClick = 0;
    r = lists_.ListSelect(false, doubleClick, n, entries);
    if (r < 0) break;
    entry = entries.Text(r);
    if (entry.find('\\') != std::string::npos) {
      mask = Cut(dir + entry + name + ext);
    } else if (entry.find(':') != std::string::npos) {
      mask = Cut(entry + name + ext);
    } else {
      break;
    }
  }
  std::string answer = r < 0 ? std::string() : Cut(dir + entry);

  windows_.CloseWindow();
  lists_.SetListOptions(saved.wrapAround, saved.firstLetterSelect, saved.pullDown, saved.framed);
  return answer;
}

std::string FileSelector::AskFileName(int x, int y, int width, std::string& text, std::string_view defaultExt,
                                      int selectorColumns, int selectorRows) {
  windows_.UseHostColors(color_offset::kInput);
  std::string value = text;
  if (!editor_.EditLine(x, y, width, value, util::Utf8ToCp932(kFileNameTitle), "")) return std::string();
  text = value;
  std::string path = value;
  std::string dir, name, ext;
  CompleteFileName(machine_.files(), path, dir, name, ext, defaultExt);
  if (pc98::HasWildcard(path)) {
    windows_.UseHostColors(color_offset::kDirectory);
    path = FileSelect(x, y, selectorColumns, selectorRows, path, util::Utf8ToCp932(kSelectorHelp));
  }
  return path;
}

}  // namespace addinrt
