#ifndef FFT_SETTINGS_H_
#define FFT_SETTINGS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fft/column_reader.h"
#include "fft/transform.h"

namespace fft {

// The settings of one run; every start begins with these values.
struct Settings {
  std::string inputFile;          // full path, "" until one is chosen
  std::string outputFile;         // full path
  std::string inputMask = "*.*";  // what was last typed for the input
  ColumnRequest columns;          // columns and lines to read
  bool rangeGiven = false;
  double range = 0.0;  // x2 - x1 of the sampled [x1, x2)
  DataKind dataKind = DataKind::kComplex;
};

// The dialog's items, in menu order.
enum Item : int {
  kInputFileItem = 0,
  kOutputFileItem,
  kRealColumnItem,
  kImagColumnItem,
  kRangeItem,
  kSkipLinesItem,
  kStepLinesItem,
  kFinalLineItem,
  kDataKindItem,
  kExecuteItem,
  kQuitItem,
};
constexpr int kItemCount = 11;
constexpr int kItemWidth = 32;

// The label of each item, the whole text of the last two (UTF-8).
inline constexpr std::array<std::string_view, kItemCount> kItemLabels = {
    "入力ファイル名  :", "出力ファイル名  :",          "実数部デ－タ　  :",          "虚数部デ－タ　  :",
    "デ－タ範囲      :", "先頭スキップ行数:",          "読込ステップ行数:",          "読込 最  終 行数:",
    "入力デ－タ　　　:", " ◎実    行                ", " ×中　　止                ",
};

inline constexpr std::string_view kComplexText = "複素数";
inline constexpr std::string_view kRealText = "　実数";

// The item texts for the settings, in Shift-JIS, each cut at 32 bytes.
std::array<std::string, kItemCount> ItemTexts(const Settings& settings);

}  // namespace fft

#endif  // FFT_SETTINGS_H_
