#ifndef FFT_FFT_DIALOG_H_
#define FFT_FFT_DIALOG_H_

#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "fft/points.h"
#include "fft/settings.h"
#include "fft/transform.h"

namespace fft {

// The add-in from its start to its end: the dialog, the execution and
// the registration of the spectrum in the host.
class FftDialog {
 public:
  explicit FftDialog(addinrt::Runtime& runtime) : rt_(runtime) {}

  // The program's main: answers the exit code (always 0).
  int Run(const std::vector<std::string>& args);

  const Settings& settings() const { return settings_; }

 private:
  void Act(int item);
  void AskInputFile();
  void AskOutputFile();
  void AskColumn(int16_t& column, int row);
  void AskRange();
  void AskLines(int16_t& lines, int row, std::string_view prompt, int16_t lowest);
  // True when the run is complete: spectrum written and registered.
  bool Execute();

  addinrt::Runtime& rt_;
  Settings settings_;
  // The points, the spectrum and the tables live for the whole run.
  PointArray realPart_{}, imagPart_{}, realOut_{}, imagOut_{};
  TwiddleTables tables_;
};

}  // namespace fft

#endif  // FFT_FFT_DIALOG_H_
