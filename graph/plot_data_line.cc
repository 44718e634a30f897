#include "graph/plot_data_line.h"

#include <array>
#include <cctype>

namespace graph {
namespace {

bool IsWord(std::string_view field) {
  if (field.empty() || !std::isalpha(static_cast<unsigned char>(field[0]))) return false;
  std::string lower;
  for (char c : field.substr(0, 9)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower != "nan" && lower != "inf" && lower != "infinity";
}

LineReading NotNumbers(std::string_view field) { return {LineKind::kNotNumbers, IsWord(field)}; }

}  // namespace

LineReading ReadDataLine(std::string_view line, const util::DataColumns& columns, double* values,
                         std::string& scratch) {
  if (util::IsBlankDataLine(line)) return {LineKind::kBlank};
  if (util::IsCommentDataLine(line)) return {LineKind::kComment};
  // Every field up to the last one marked must be there before any is read.
  std::array<std::string_view, util::DataColumns::kMax + 1> fields;
  util::FieldScanner scanner(line);
  int found = 0;
  while (found < columns.count) {
    const std::string_view field = scanner.Next();
    if (field.empty()) break;
    fields[static_cast<size_t>(++found)] = field;
  }
  if (found < columns.count) {
    for (int k = 1; k <= found; ++k) {
      if (!util::DataFieldNumber(fields[static_cast<size_t>(k)], scratch))
        return NotNumbers(fields[static_cast<size_t>(k)]);
    }
    return {LineKind::kShort};
  }
  for (int k = 1; k <= columns.count; ++k) {
    if (!columns.number[static_cast<size_t>(k)]) continue;
    const std::optional<double> v = util::DataFieldNumber(fields[static_cast<size_t>(k)], scratch);
    if (!v) return NotNumbers(fields[static_cast<size_t>(k)]);
    values[k - 1] = *v;
  }
  return {LineKind::kNumbers};
}

}  // namespace graph
