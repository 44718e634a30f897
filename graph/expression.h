#ifndef GRAPH_EXPRESSION_H_
#define GRAPH_EXPRESSION_H_

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/status.h"

namespace graph {

// What a column expression is computed from, for one data line.
struct ExpressionInputs {
  double lineNumber = 0;            // %00, the data line's running number from 1
  std::span<const double> columns;  // columns[k - 1] is %k; only the referenced ones matter
  double x = 0;                     // X
};

// A column expression in the host's notation: %00 .. %99, X, numbers
// (plain and scientific, as " 1.5E-0003"), + - * / ^ with the usual
// precedence (^ binds tighter than a sign and groups to the right),
// parentheses and the functions SQRT EXP LN LOG SIN COS TAN ATAN ABS.
// Blanks may stand between the parts; names are taken in any case.
class Expression {
 public:
  struct Node;

  // The parsed form, or a failure naming the 1-based position.
  static util::Result<Expression> Parse(std::string_view text);

  // The value, or nullopt where it is undefined (LN of a negative number,
  // a division by zero, an overflow): that point is a gap in the plot.
  std::optional<double> Evaluate(const ExpressionInputs& in) const;

  // The highest column the expression reads (0 when none), and whether it
  // reads X.
  int maxColumn() const { return maxColumn_; }
  bool usesX() const { return usesX_; }
  // True when %00, the line number, is read.
  bool usesLineNumber() const { return usesLine_; }
  // True when column k (1..99) is read.
  bool usesColumn(int k) const;

 private:
  std::shared_ptr<const Node> root_;
  int maxColumn_ = 0;
  bool usesX_ = false;
  bool usesLine_ = false;
  std::vector<bool> columns_;
};

}  // namespace graph

#endif  // GRAPH_EXPRESSION_H_
