#ifndef ADDINRT_RUNTIME_H_
#define ADDINRT_RUNTIME_H_

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addinrt/axis_table.h"
#include "addinrt/color_table.h"
#include "addinrt/data_file_table.h"
#include "addinrt/fit_result.h"
#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "addinrt/item_list.h"
#include "addinrt/key_table.h"
#include "addinrt/legend_string_table.h"
#include "addinrt/sci_text.h"
#include "addinrt/screen_area.h"
#include "addinrt/service_args.h"
#include "addinrt/sjis_text.h"
#include "pc98/machine.h"
#include "pc98/text_screen.h"

namespace addinrt {

// A set of characters (allowed answers of PromptChoice).
using CharSet = std::bitset<256>;
CharSet CharsOf(std::string_view chars);
CharSet CharRange(uint8_t first, uint8_t last);

// The add-in runtime of one running program: host link, keys, windows,
// line editor, lists and menus, file selector. Built at the program's start
// (the initial state: the empty HostService, empty stacks, the built-in key
// map, colours and list options); everything it keeps belongs to this run.
// Its few words that HostService answers through (key, current, top, ...)
// and the ServiceArgs block lie in the program's own memory, at the start
// of its image segment.
class Runtime {
 public:
  explicit Runtime(pc98::Machine& machine);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  pc98::Machine& machine() const { return machine_; }
  pc98::Memory& memory() const { return machine_.memory(); }
  pc98::Console& console() const { return machine_.console(); }

  // ---- Host link and add-in frame ----------------------------------------

  // Reads the two numbers, points the 18 pointers at the host segment,
  // checks the signature, adopts hiRes and textMode and binds HostService
  // from HostServiceSlot. False: the caller ends with exit code 0.
  bool HostHandshake(const std::vector<std::string>& args);
  bool linked() const { return linked_; }
  const HostArea& hostArea() const { return host_; }
  MemoryView hostBlock(HostPointer p) const { return MemoryView(memory(), host_[p]); }
  HostInfoView hostInfo() const { return HostInfoView(memory(), host_[HostPointer::kHostInfo]); }
  KeyTableView keyTable() const { return KeyTableView(memory(), host_[HostPointer::kKeyTable]); }
  ColorTableView colorTable() const { return ColorTableView(memory(), host_[HostPointer::kColorTable]); }
  DataFileTableView dataFileTable() const { return DataFileTableView(memory(), host_[HostPointer::kDataFileTable]); }
  FitResultView fitResult() const { return FitResultView(memory(), host_[HostPointer::kFitResult]); }
  AxisTableView axisTable() const { return AxisTableView(memory(), host_[HostPointer::kAxisTable]); }
  LegendStringTableView legendStringTable() const {
    return LegendStringTableView(memory(), host_[HostPointer::kLegendStringTable]);
  }

  // Start-up step 4: the host's KeyTable into the key map.
  void LoadHostKeyTable();
  // NextColors := the ColorSet at `colorTableOffset` of the host's ColorTable.
  void UseHostColors(int colorTableOffset);

  // The runtime's HostService procedure variable: a far pointer, the empty
  // procedure until the handshake. CallHostService makes the call with the
  // block as the runtime passes it.
  pc98::FarPtr hostService() const { return hostService_; }
  void CallHostService(uint16_t code, uint16_t columns, uint16_t count);

  void ShowError(std::string_view message);
  void ReportIOError();
  uint8_t ConfirmYesNo(int column, int row, std::string_view question);
  bool CheckFileExists(std::string_view path, bool report);

  // ---- Keyboard ------------------------------------------------------------

  void PollKey(uint16_t& key, bool& shift, bool& ctrl, bool& grph);
  void TranslateKey(uint16_t key, uint8_t& ch, uint8_t& scan);
  uint8_t GetShiftState();
  void FlushKeyboard();
  void CursorOff();
  void CursorOn();
  void SetCursorOptions(uint16_t request);
  KeyCodes& keyMap() { return keyMap_; }
  const KeyCodes& keyMap() const { return keyMap_; }
  uint8_t Key(KeySlot slot) const { return keyMap_[slot]; }
  void SetSpecialKeyHook(std::function<void()> hook) { specialKeyHook_ = std::move(hook); }

  // ---- Windows -------------------------------------------------------------

  const pc98::ScreenGeometry& geometry() const { return geometry_; }
  void UseHiResGeometry();
  static int SaveBlockSize(int width, int height) { return width * height * 3; }
  void SaveScreenBlock(int x, int y, int w, int h, uint8_t* buffer) const;
  void RestoreScreenBlock(int x, int y, int w, int h, const uint8_t* buffer) const;
  void OpenWindow(int x, int y, int w, int h);
  void CloseWindow();
  void DrawWindowFrame(std::string_view upper, std::string_view lower);
  void DrawFrame(int x, int y, int w, int h, uint16_t frameAttr, uint16_t upperAttr,
                 uint16_t lowerAttr, bool shadow, std::string_view upper, std::string_view lower);
  void ClearArea(int x, int y, int w, int h, uint16_t attribute);
  void ClearWindow();
  // Text at a cell in an attribute word, through the console.
  void WriteAt(int column, int row, std::string_view text, uint16_t attribute);

  ColorSet& nextColors() { return nextColors_; }
  const ColorSet& currentColors() const { return currentColors_; }
  const ScreenArea& currentArea() const { return currentArea_; }
  const ScreenArea& parentArea() const { return parentArea_; }
  int windowDepth() const;
  // The saved block of the top window (for tests of its format).
  std::vector<uint8_t> TopWindowCells() const;

  // ---- Line editor and number fields ---------------------------------------

  bool EditLine(int x, int y, int w, std::string& value, std::string_view upper,
                std::string_view lower);
  int16_t EditInteger(int x, int y, std::string_view prompt, int16_t value);
  double EditReal(int x, int y, std::string_view prompt, double value);

  // ---- Lists, menus, prompt ------------------------------------------------

  void SetListOptions(uint8_t wrapAround, uint8_t firstLetterSelect, uint8_t pullDown,
                      uint8_t framed);
  const ListOptions& nextListOptions() const { return nextListOptions_; }
  const ListOptions& currentListOptions() const { return currentListOptions_; }
  int16_t ListSelect(bool displayOnly, uint8_t& doubleClick, int count, const ItemList& items);
  int16_t MenuSelect(int x, int y, int columns, int rows, int itemWidth, int first, int count,
                     const ItemList& items, std::string_view upper, std::string_view lower);
  void MenuOpen(int x, int y, int columns, int rows, int itemWidth, int first, int count);
  int16_t MenuRun(const ItemList& items, std::string_view upper, std::string_view lower);
  void MenuShow(int top, int current, const ItemList& items, std::string_view upper,
                std::string_view lower);
  void MenuClose();
  uint8_t PromptChoice(int x, int y, std::string_view prompt, std::string_view upper,
                       std::string_view lower, const CharSet& allowed);

  // The list state of the current window.
  int top() const;
  int current() const;
  int columns() const;
  void set_top(int v);
  void set_current(int v);

  // ---- File names and the file selector ------------------------------------

  void CompleteFileName(std::string& path, std::string& dir, std::string& name,
                        std::string& ext, std::string_view defaultExt);
  int ReadDirectory(int bufferSize, ItemList& entries, std::string& dir, std::string& mask);
  std::string FileSelect(int x, int y, int columns, int rows, std::string& mask,
                         std::string_view help);
  int GetCurrentDrive();
  int SelectDrive(int drive);
  // The file question of the add-ins: EditLine "FILENAME" on `text` in the
  // input colours, completion with `defaultExt`, the selector ("Directory"
  // colours, help "ESC:中止 CR:選択") for a wildcard. Answers the path
  // ("" when cancelled); `text` keeps what was typed.
  std::string AskFileName(int x, int y, int width, std::string& text, std::string_view defaultExt,
                          int selectorColumns = 3, int selectorRows = 10);

 private:
  struct WindowRecord;
  struct MenuRecord;
  // Words of the runtime in the program's memory that HostService writes.
  pc98::FarPtr Word(int index) const;

  pc98::Machine& machine_;
  uint16_t imageSeg_;
  HostArea host_;
  bool linked_ = false;
  pc98::FarPtr hostService_;
  KeyCodes keyMap_ = kBuiltInKeys;
  std::function<void()> specialKeyHook_;
  pc98::ScreenGeometry geometry_ = pc98::kNormalScreen;
  ColorSet nextColors_ = kBuiltInColors;
  ColorSet currentColors_ = kBuiltInColors;
  ListOptions nextListOptions_{1, 1, 0, 1};
  ListOptions currentListOptions_{1, 1, 0, 1};
  ScreenArea currentArea_{1, 1, 0, 0};
  ScreenArea parentArea_{1, 1, 0, 0};
  int top_ = 0, current_ = 0, columns_ = 1;
  int parentTop_ = 0, parentCurrent_ = 0, parentColumns_ = 0;
  std::vector<std::unique_ptr<WindowRecord>> windows_;
  std::vector<MenuRecord> menus_;
};

// The name and extension of a path ("" for "").
std::string NameWithoutDirectory(std::string_view path);

}  // namespace addinrt

#endif  // ADDINRT_RUNTIME_H_
