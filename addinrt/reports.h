#ifndef ADDINRT_REPORTS_H_
#define ADDINRT_REPORTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "addinrt/key_input.h"
#include "addinrt/lists.h"
#include "addinrt/windows.h"
#include "pc98/machine.h"

namespace addinrt {

// The text of an I/O result code in the error box: "Disk read", ...
std::string IoErrorText(int code);

// What the add-in programs tell the user and ask: the error box (a
// "VERIFY" prompt in the host's error colours, with a bell), the texts of
// the pending I/O error, the yes/no question and the file check.
class Reports {
 public:
  Reports(pc98::Machine& machine, KeyInput& keys, WindowStack& windows, Lists& lists);

  // Waits for any key that gives a character.
  void ShowError(std::string_view message);
  // Shows the pending I/O error, if any, and clears it.
  void ReportIOError();
  // The character typed: "Y", "N", "y", "n" or the close-window key.
  uint8_t ConfirmYesNo(int column, int row, std::string_view question);
  // A plain file, read-only or not; not found is reported when `report`.
  bool CheckFileExists(std::string_view path, bool report);

 private:
  pc98::Machine& machine_;
  KeyInput& keys_;
  WindowStack& windows_;
  Lists& lists_;
};

}  // namespace addinrt

#endif  // ADDINRT_REPORTS_H_
