// The column-expression parser on any text, and what it parses evaluated
// on a few lines of data.

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "fuzz/fuzz_targets.h"
#include "fuzz/text_checks.h"
#include "graph/expression.h"

namespace fuzz {

namespace {

using util::Status;

// kxhost prints a parse error as a line of its own ("X expression
// position 3: ..."), so it must name a place in the text and be safe on
// a terminal.
Status CheckError(std::string_view text, const std::string& error) {
  if (Status bad = CheckTerminalText(error, false); !bad.ok()) return bad.Context("the error");
  const std::string head = "position ";
  if (error.rfind(head, 0) != 0) return Status::Error("the error names no position: " + error);
  char* end = nullptr;
  const long pos = std::strtol(error.c_str() + head.size(), &end, 10);
  const bool atEnd = std::string_view(end).starts_with(" (end)");
  if (pos < 1 || static_cast<size_t>(pos) > text.size() + (atEnd ? 1 : 0)) {
    return Status::Error("the error names position " + std::to_string(pos) + " of " + std::to_string(text.size()));
  }
  return {};
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ok when e gives the same on `a` and `b`, which differ only in what e
// says it does not read.
Status SameValue(const graph::Expression& e, const graph::ExpressionInputs& a, const graph::ExpressionInputs& b,
                 const char* what) {
  const std::optional<double> va = e.Evaluate(a), vb = e.Evaluate(b);
  const bool same = va.has_value() == vb.has_value() && (!va || *va == *vb);
  return same ? Status() : Status::Error(std::string("the value depends on ") + what + ", which it does not read");
}

}  // namespace

Status ExpressionTarget(Input input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const util::Result<graph::Expression> parsed = graph::Expression::Parse(text);
  if (!parsed.ok()) return CheckError(text, parsed.error());
  const graph::Expression& e = *parsed;

  if (e.maxColumn() < 0 || e.maxColumn() > 99) return Status::Error("column " + std::to_string(e.maxColumn()));
  for (int k = 1; k <= 99; ++k) {
    if (e.usesColumn(k) && k > e.maxColumn())
      return Status::Error("reads column " + std::to_string(k) + " past the highest");
  }
  if (e.maxColumn() > 0 && !e.usesColumn(e.maxColumn())) return Status::Error("the highest column is not read");

  std::array<double, 99> ones, others, odd;
  ones.fill(1);
  others.fill(1);
  for (size_t k = 0; k < odd.size(); ++k) odd[k] = k % 3 == 0 ? kNaN : (k % 3 == 1 ? -1e308 : 0.5);
  struct Line {
    double lineNumber;
    std::span<const double> columns;
    double x;
  };
  // Ordinary, huge and undefined values, and fewer columns than it reads.
  const Line lines[] = {{1, ones, 0.5}, {7, odd, -1e308}, {0, {}, kNaN}, {2, std::span(ones).first(1), 1e300}};
  for (const Line& l : lines) {
    const graph::ExpressionInputs in{l.lineNumber, l.columns, l.x};
    if (const std::optional<double> v = e.Evaluate(in); v && !std::isfinite(*v)) {
      return Status::Error("evaluates to " + std::to_string(*v) + " rather than to no value");
    }
  }

  // What it does not read cannot change its value.
  const graph::ExpressionInputs base{1, ones, 0.5};
  if (!e.usesX()) {
    if (Status s = SameValue(e, base, {1, ones, 2.5}, "X"); !s.ok()) return s;
  }
  for (int k = 1; k <= 99; ++k) {
    if (e.usesColumn(k)) continue;
    others[k - 1] = 3;
  }
  return SameValue(e, base, {1, others, 0.5}, "a column");
}

}  // namespace fuzz
