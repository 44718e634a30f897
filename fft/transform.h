#ifndef FFT_TRANSFORM_H_
#define FFT_TRANSFORM_H_

#include <string_view>

#include "fft/points.h"

namespace fft {

// The kind of input data the dialog offers.
enum class DataKind { kComplex, kReal };

enum class PrepareWarning { kNone, kNoData, kNotPowerOfTwo };

// The warning texts, shown in the error box.
inline constexpr std::string_view kNoDataWarning = " Warning: Data number is 0 ";
inline constexpr std::string_view kNotPowerOfTwoWarning = " Warning: Data number is not power of 2 ---> 0 set ";

struct PreparedPoints {
  PrepareWarning warning = PrepareWarning::kNone;
  bool hasData = false;
  int pointCount = 0;  // N = 2^order
  int order = 0;
};

// Gets the points read ready for the transform: imaginary parts cleared
// for real data, the count raised to a power of two with zeros.
PreparedPoints PreparePoints(int readCount, DataKind kind, PointArray& realPart, PointArray& imagPart);

// The twiddle factors W[q] = exp(-2 pi i q / n), q < n / 2, from
// delta = -6.283185307179586 / n. Computed for the first transform of n
// points and kept while n stays the same: the same arithmetic gives the
// same values.
class TwiddleTables {
 public:
  void Prepare(int n);
  const PointArray& cosTable() const { return cos_; }
  const PointArray& sinTable() const { return sin_; }
  // The factors W[j * c], j < g, that a stage of g groups uses, side by
  // side (copies of table entries, so the same values).
  const double* stageCos(int g) const { return stageCos_.data() + (g - 2); }
  const double* stageSin(int g) const { return stageSin_.data() + (g - 2); }

 private:
  int n_ = 0;
  PointArray cos_{};
  PointArray sin_{};
  PointArray stageCos_{};
  PointArray stageSin_{};
};

// The forward transform of 2^order points, scaled by 1/sqrt(N), output in
// natural order. A self-sorting radix-2 scheme: every stage reads the last
// one's result from the input arrays, so they are work space afterwards.
void FftTransform(PointArray& realPart, PointArray& imagPart, PointArray& realOut, PointArray& imagOut, int order,
                  TwiddleTables& tables);

// The stages run four lanes wide where the processor has them, else two;
// both give the same bits. Tests turn the wide ones off to check the other.
void AllowWideStages(bool allow);

}  // namespace fft

#endif  // FFT_TRANSFORM_H_
