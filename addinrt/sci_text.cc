#include "addinrt/sci_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace addinrt {

namespace {

constexpr int kMaxDigits = 18;

// x = m * 2^e with m odd (x finite, not zero).
void Decompose(double x, uint64_t& m, int& e) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  m = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0) {
    e = -1074;
  } else {
    m |= uint64_t{1} << 52;
    e = biased - 1075;
  }
  int tz = __builtin_ctzll(m);
  m >>= tz;
  e += tz;
}

// True when |x| = m * 2^e (m odd) is exactly t * 10^q (t > 0).
bool EqualsDecimal(uint64_t m, int e, uint64_t t, int q) {
  int a = __builtin_ctzll(t);
  uint64_t odd = t >> a;
  // t * 2^q * 5^q = m * 2^e: the odd parts and the powers of two must agree.
  if (q >= 0) {
    unsigned __int128 v = odd;
    for (int i = 0; i < q; ++i) {
      v *= 5;
      if (v > m) return false;
    }
    return v == m && e == a + q;
  }
  unsigned __int128 v = m;
  for (int i = 0; i < -q; ++i) {
    v *= 5;
    if (v > odd) return false;
  }
  return v == odd && e - q == a;
}

}  // namespace

std::string SciText(double x, int w) {
  if (w < 10) w = 10;
  const int n = w - 8 > kMaxDigits ? kMaxDigits : w - 8;
  const int pad = w - (n + 8);
  const char sign = std::signbit(x) ? '-' : ' ';

  if (!std::isfinite(x)) {
    std::string text(w - 4, ' ');
    text += sign;
    text += std::isnan(x) ? "NAN" : "INF";
    return text;
  }

  // n significant digits, correctly rounded with ties to even; a tie that
  // went towards zero is then moved away from it.
  char digits[kMaxDigits + 1];
  int exponent = 0;
  if (x == 0) {
    std::memset(digits, '0', n);
  } else {
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, n - 1);
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, n - 1);
    const char* e = buf + n + 1 + (n > 1 ? 0 : -1);  // at the 'e'
    for (const char* d = e + 2; d < r.ptr; ++d) exponent = exponent * 10 + (*d - '0');
    if (e[1] == '-') exponent = -exponent;

    // A tie is (t * 10 + 5) * 10^q with q = exponent - n, and t * 10 + 5 is
    // odd: the binary exponent of x must be q itself. Most values stop at
    // that test.
    uint64_t m;
    int be;
    Decompose(std::fabs(x), m, be);
    const int q = exponent - n;
    uint64_t t = 0;
    if (be == q) {
      for (int i = 0; i < n; ++i) t = t * 10 + (digits[i] - '0');
    }
    if (be == q && EqualsDecimal(m, be, t * 10 + 5, q)) {
      int i = n - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
  }

  char text[64];
  char* p = text;
  std::memset(p, ' ', pad);
  p += pad;
  *p++ = sign;
  *p++ = digits[0];
  *p++ = '.';
  std::memcpy(p, digits + 1, n - 1);
  p += n - 1;
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  const int a = exponent < 0 ? -exponent : exponent;
  *p++ = static_cast<char>('0' + a / 1000 % 10);
  *p++ = static_cast<char>('0' + a / 100 % 10);
  *p++ = static_cast<char>('0' + a / 10 % 10);
  *p++ = static_cast<char>('0' + a % 10);
  return std::string(text, p - text);
}

}  // namespace addinrt
