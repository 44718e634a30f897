#include "addinrt/file_selector.h"

#include "addinrt/runtime.h"
#include "addinrt/sort_items.h"
#include "pc98/dos_files.h"
#include "pc98/dos_path.h"

namespace addinrt {

namespace {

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

int Runtime::GetCurrentDrive() { return machine_.files().CurrentDrive(); }

int Runtime::SelectDrive(int drive) { return machine_.files().SelectDrive(drive); }

int Runtime::ReadDirectory(int bufferSize, ItemList& entries, std::string& dir,
                           std::string& mask) {
  pc98::DosFiles& files = machine_.files();
  mask = Cut(files.FullPath(mask));
  dir = pc98::Split(mask).dir;
  const int limit = bufferSize / kDirEntrySlot;
  entries = ItemList(kDirEntryWidth);
  int n = 0;

  pc98::FindState search;
  pc98::FindEntry found;
  for (int r = files.FindFirst(dir + "*.*", pc98::kAttrDirectory, search, found);
       r == 0 && n < limit; r = files.FindNext(search, found)) {
    if (found.attr & pc98::kAttrDirectory) AddEntry(entries, n, limit, found.name + "\\");
  }
  SortItems(entries.data(), n, kDirEntrySlot, CompareNameItems);

  const int firstFile = n;
  const uint8_t fileAttrs =
      pc98::kAttrReadOnly | pc98::kAttrHidden | pc98::kAttrSystem | pc98::kAttrArchive;
  for (int r = files.FindFirst(mask, fileAttrs, search, found); r == 0 && n < limit;
       r = files.FindNext(search, found)) {
    AddEntry(entries, n, limit, found.name);
  }
  SortItems(entries.data() + static_cast<size_t>(firstFile) * kDirEntrySlot, n - firstFile,
            kDirEntrySlot, CompareNameItems);

  const int drives = SelectDrive(GetCurrentDrive());
  for (int d = 0; d < drives && n < limit; ++d) {
    AddEntry(entries, n, limit, std::string(1, static_cast<char>('A' + d)) + ":");
  }
  return n;
}

std::string Runtime::FileSelect(int x, int y, int columns, int rows, std::string& mask,
                                std::string_view help) {
  const ListOptions saved = nextListOptions_;
  SetListOptions(0, 0, 0, 1);
  OpenWindow(x, y, columns * kSelectorColumnWidth, rows);

  ItemList entries(kDirEntryWidth);
  std::string dir, name, ext;
  CompleteFileName(mask, dir, name, ext, ".*");
  int16_t r = -1;
  std::string entry;
  for (;;) {
    set_top(0);
    set_current(0);
    const int n = ReadDirectory(kDirEntryBufferSize, entries, dir, mask);
    DrawWindowFrame(mask, help);
    uint8_t doubleClick = 0;
    r = ListSelect(false, doubleClick, n, entries);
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

  CloseWindow();
  SetListOptions(saved.wrapAround, saved.firstLetterSelect, saved.pullDown, saved.framed);
  return answer;
}

std::string Runtime::AskFileName(int x, int y, int width, std::string& text,
                                 std::string_view defaultExt, int selectorColumns,
                                 int selectorRows) {
  UseHostColors(color_offset::kInput);
  std::string value = text;
  if (!EditLine(x, y, width, value, Sj(kFileNameTitle), "")) return std::string();
  text = value;
  std::string path = value;
  std::string dir, name, ext;
  CompleteFileName(path, dir, name, ext, defaultExt);
  if (pc98::HasWildcard(path)) {
    UseHostColors(color_offset::kDirectory);
    path = FileSelect(x, y, selectorColumns, selectorRows, path, Sj(kSelectorHelp));
  }
  return path;
}

}  // namespace addinrt
