#ifndef FFT_REAL48_H_
#define FFT_REAL48_H_

#include <string_view>

namespace fft {

// The 6-byte real that every number read from a data file passes through:
// 40 significant bits (the leading one implied), exponents 2^-128 .. 2^126.
enum class Real48Status { kOk, kNotANumber, kTooLarge };

struct Real48Value {
  Real48Status status = Real48Status::kOk;
  double value = 0.0;
};

// Rounds x to 40 significant bits, halves away from zero; magnitudes below
// 2^-128 become 0, those that round to 2^127 or more do not fit.
// `trueSide` says where the exact value lies when x itself is only its
// nearest approximation: +1 above |x|, -1 below, 0 exactly x. It decides a
// half that is only a half after the first rounding.
Real48Value ToReal48(long double x, int trueSide = 0);

// A data field (util::NumberDialect::kDataField: optional sign, digits,
// optionally "." and more digits, an exponent of -4999 .. 4999) as a
// 6-byte real, rounded from its exact decimal value.
Real48Value ParseReal48(std::string_view text);

}  // namespace fft

#endif  // FFT_REAL48_H_
