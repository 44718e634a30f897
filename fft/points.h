#ifndef FFT_POINTS_H_
#define FFT_POINTS_H_

#include <array>

namespace fft {

// The most points a run reads and transforms.
constexpr int kMaxPoints = 1024;

// One part (real or imaginary) of every point, or of every output value.
using PointArray = std::array<double, kMaxPoints>;

}  // namespace fft

#endif  // FFT_POINTS_H_
