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
inline constexpr std::string_view kNotPowerOfTwoWarning =
    " Warning: Data number is not power of 2 ---> 0 set ";

struct PreparedPoints {
  PrepareWarning warning = PrepareWarning::kNone;
  bool hasData = false;
  int pointCount = 0;  // N = 2^order
  int order = 0;
};

// Gets the points read ready for the transform: imaginary parts cleared
// for real data, the count raised to a power of two with zeros.
PreparedPoints PreparePoints(int readCount, DataKind kind, PointArray& realPart,
                             PointArray& imagPart);

// The twiddle factors, recomputed by every transform.
struct TwiddleTables {
  PointArray cosTable{};
  PointArray sinTable{};
};

// The forward transform of 2^order points, scaled by 1/sqrt(N), output in
// natural order. A self-sorting radix-2 scheme: every stage reads the last
// one's result from the input arrays, so they are work space afterwards.
void FftTransform(PointArray& realPart, PointArray& imagPart, PointArray& realOut,
                  PointArray& imagOut, int order, TwiddleTables& tables);

}  // namespace fft

#endif  // FFT_TRANSFORM_H_
