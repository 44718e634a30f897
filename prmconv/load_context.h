#ifndef PRMCONV_LOAD_CONTEXT_H_
#define PRMCONV_LOAD_CONTEXT_H_

#include <cstdint>
#include <string_view>

#include "param_format/host_tables.h"
#include "pc98/machine.h"

namespace prmconv {

// The readers fill the format's tables and name the settings' offsets.
using param_format::HostTables;
namespace settings = addinrt::settings;

// What the readers ask of the add-in frame: the file check, the yes/no
// question and the error box.
class Frame {
 public:
  virtual ~Frame() = default;
  virtual bool CheckFileExists(std::string_view path, bool report) = 0;
  virtual uint8_t ConfirmYesNo(int column, int row, std::string_view question) = 0;
  virtual void ShowError(std::string_view message) = 0;
  // Shows the pending I/O result, if any, and clears it.
  virtual void ReportIOError() = 0;
};

// Everything a reader works on.
struct LoadContext {
  pc98::Machine& machine;
  HostTables host;
  Frame& frame;
};

}  // namespace prmconv

#endif  // PRMCONV_LOAD_CONTEXT_H_
