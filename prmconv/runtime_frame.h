#ifndef PRMCONV_RUNTIME_FRAME_H_
#define PRMCONV_RUNTIME_FRAME_H_

#include "addinrt/runtime.h"
#include "prmconv/load_context.h"

namespace prmconv {

// The readers' frame in a running add-in: the runtime's own dialogs.
class RuntimeFrame : public Frame {
 public:
  explicit RuntimeFrame(addinrt::Runtime& rt) : rt_(rt) {}
  bool CheckFileExists(std::string_view path, bool report) override {
    return rt_.reports().CheckFileExists(path, report);
  }
  uint8_t ConfirmYesNo(int column, int row, std::string_view question) override {
    return rt_.reports().ConfirmYesNo(column, row, question);
  }
  void ShowError(std::string_view message) override { rt_.reports().ShowError(message); }
  void ReportIOError() override { rt_.reports().ReportIOError(); }

 private:
  addinrt::Runtime& rt_;
};

}  // namespace prmconv

#endif  // PRMCONV_RUNTIME_FRAME_H_
