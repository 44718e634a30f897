#ifndef PARAM_FORMAT_END_MARKER_H_
#define PARAM_FORMAT_END_MARKER_H_

#include <array>
#include <string_view>

namespace param_format {

inline constexpr std::string_view kEndMarker = "\r\n[EOF]\r\n";

namespace end_marker_detail {
// kBorders[k]: the length of the longest proper prefix of the marker that
// also ends its first k bytes.
constexpr std::array<int, kEndMarker.size() + 1> MakeBorders() {
  std::array<int, kEndMarker.size() + 1> b{};
  int k = 0;
  for (size_t i = 1; i < kEndMarker.size(); ++i) {
    while (k > 0 && kEndMarker[i] != kEndMarker[k]) k = b[k];
    if (kEndMarker[i] == kEndMarker[k]) ++k;
    b[i + 1] = k;
  }
  return b;
}
inline constexpr auto kBorders = MakeBorders();
}  // namespace end_marker_detail

// Finds the end marker of a file carried in a DPM in a stream of bytes.
// Bytes that cannot belong to the marker are handed on at once; those of a
// marker begun are held back until it fails, so the marker itself never
// reaches the output, nor a part of one cut short by the end of the stream.
class EndMarker {
 public:
  // Feeds one byte; `out(std::string_view)` takes what is sure to be
  // content. True when the marker is complete.
  template <class Out>
  bool Feed(char c, Out&& out) {
    if (matched_ == 0 && c != kEndMarker[0]) {
      out(std::string_view(&c, 1));
      return false;
    }
    while (matched_ > 0 && c != kEndMarker[matched_]) {
      const int keep = end_marker_detail::kBorders[matched_];
      out(kEndMarker.substr(0, matched_ - keep));
      matched_ = keep;
    }
    if (c == kEndMarker[matched_]) {
      if (++matched_ == static_cast<int>(kEndMarker.size())) {
        matched_ = 0;
        return true;
      }
    } else {
      out(std::string_view(&c, 1));
    }
    return false;
  }

  // Bytes of a marker begun, held back.
  int held() const { return matched_; }

 private:
  int matched_ = 0;
};

}  // namespace param_format

#endif  // PARAM_FORMAT_END_MARKER_H_
