#ifndef ADDINRT_FIT_RESULT_H_
#define ADDINRT_FIT_RESULT_H_

#include <cstdint>
#include <string>

#include "addinrt/memory_view.h"

namespace addinrt {

// The fit kinds FitResult holds: none, a polynomial by its degree, and the
// four named ones.
namespace fit_kind {
inline constexpr int16_t kNone = -1;
inline constexpr int16_t kLastPolynomial = 5;  // 0 .. 5: a polynomial of that degree
inline constexpr int16_t kPower = 6, kExponential = 7, kLogarithmic = 8, kUserFunction = 9;
}  // namespace fit_kind

// The host's record of its last least-squares fit and the fit settings.
class FitResultView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kFitKind = 0, kCoefficientCount = 2, kCoefficients = 4, kCorrelation = 136, kFitReal152 = 152,
                       kFitText160 = 160, kFitParameters = 165, kFitFunctions = 221;
  static constexpr int kMaxCoefficients = 16;  // 4 + 8k below the correlation
  static constexpr int kFunctionCount = 8;

  int16_t fitKind() const { return I16(kFitKind); }
  void set_fitKind(int16_t v) const { SetI16(kFitKind, v); }
  int16_t coefficientCount() const { return I16(kCoefficientCount); }
  void set_coefficientCount(int16_t v) const { SetI16(kCoefficientCount, v); }
  double coefficient(int k) const { return Real(kCoefficients + 8 * k); }
  void set_coefficient(int k, double v) const { SetReal(kCoefficients + 8 * k, v); }
  double correlation() const { return Real(kCorrelation); }
  void set_correlation(double v) const { SetReal(kCorrelation, v); }
  double fitReal152() const { return Real(kFitReal152); }
  void set_fitReal152(double v) const { SetReal(kFitReal152, v); }
  std::string fitText160() const { return Text(kFitText160, 4); }
  void set_fitText160(std::string_view s) const { SetText(kFitText160, 4, s); }
  double fitParameter(int k) const { return Real(kFitParameters + 8 * k); }
  void set_fitParameter(int k, double v) const { SetReal(kFitParameters + 8 * k, v); }
  std::string fitFunction(int k) const { return Text(kFitFunctions + 256 * k, 255); }
  void set_fitFunction(int k, std::string_view s) const { SetText(kFitFunctions + 256 * k, 255, s); }
  std::string userFunction() const { return fitFunction(0); }
  void set_userFunction(std::string_view s) const { set_fitFunction(0, s); }
};

}  // namespace addinrt

#endif  // ADDINRT_FIT_RESULT_H_
