#include "graph/expression.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "util/escape_text.h"
#include "util/number_syntax.h"

namespace graph {

enum class Op { kNumber, kColumn, kLine, kX, kNeg, kAdd, kSub, kMul, kDiv, kPow, kFunction };
enum class Function { kSqrt, kExp, kLn, kLog, kSin, kCos, kTan, kAtan, kAbs };

struct Expression::Node {
  Op op = Op::kNumber;
  double number = 0;    // kNumber
  int column = 0;       // kColumn
  Function function{};  // kFunction
  std::unique_ptr<Node> a, b;
};

namespace {

using Node = Expression::Node;

struct FunctionName {
  std::string_view name;
  Function function;
};
constexpr FunctionName kFunctions[] = {
    {"SQRT", Function::kSqrt}, {"EXP", Function::kExp},   {"LN", Function::kLn},
    {"LOG", Function::kLog},   {"SIN", Function::kSin},   {"COS", Function::kCos},
    {"TAN", Function::kTan},   {"ATAN", Function::kAtan}, {"ABS", Function::kAbs},
};

// Deep enough for any expression the host's 255-byte fields can hold.
constexpr int kMaxDepth = 300;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::unique_ptr<Node> Leaf(Op op) {
  auto n = std::make_unique<Node>();
  n->op = op;
  return n;
}

std::unique_ptr<Node> Joined(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b = nullptr) {
  auto n = Leaf(op);
  n->a = std::move(a);
  n->b = std::move(b);
  return n;
}

// Recursive descent over the text; the first error found is kept.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::unique_ptr<Node> Whole() {
    auto n = Sum();
    if (n && Peek() != '\0') return Fail(Quoted(Peek()) + " not expected here");
    return n;
  }

  const std::string& error() const { return error_; }
  int maxColumn = 0;
  bool usesX = false;
  bool usesLine = false;
  std::vector<bool> columns = std::vector<bool>(100, false);

 private:
  // The next character after blanks, '\0' at the end.
  char Peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  // The error is printed on a terminal: a byte that is no printable
  // character is spelled.
  std::string Quoted(char c) const { return "\"" + util::SpelledForTerminal(std::string_view(&c, 1)) + "\""; }

  std::unique_ptr<Node> Fail(const std::string& what) {
    if (error_.empty()) {
      error_ = "position " + std::to_string(pos_ + 1) + (pos_ >= text_.size() ? " (end)" : "") + ": " + what;
    }
    return nullptr;
  }

  std::unique_ptr<Node> Sum() {
    auto left = Product();
    while (left) {
      const char c = Peek();
      if (c != '+' && c != '-') break;
      ++pos_;
      auto right = Product();
      if (!right) return nullptr;
      left = Joined(c == '+' ? Op::kAdd : Op::kSub, std::move(left), std::move(right));
    }
    return left;
  }

  std::unique_ptr<Node> Product() {
    auto left = Signed();
    while (left) {
      const char c = Peek();
      if (c != '*' && c != '/') break;
      ++pos_;
      auto right = Signed();
      if (!right) return nullptr;
      left = Joined(c == '*' ? Op::kMul : Op::kDiv, std::move(left), std::move(right));
    }
    return left;
  }

  // A sign binds looser than ^: -X^2 is -(X^2).
  std::unique_ptr<Node> Signed() {
    const char c = Peek();
    if (c != '-' && c != '+') return Power();
    if (++depth_ > kMaxDepth) return Fail("nested too deeply");
    ++pos_;
    auto operand = Signed();
    --depth_;
    if (!operand || c == '+') return operand;
    return Joined(Op::kNeg, std::move(operand));
  }

  std::unique_ptr<Node> Power() {
    auto base = Primary();
    if (!base || Peek() != '^') return base;
    ++pos_;
    if (++depth_ > kMaxDepth) return Fail("nested too deeply");
    auto exponent = Signed();  // groups to the right, and 2^-1 is allowed
    --depth_;
    if (!exponent) return nullptr;
    return Joined(Op::kPow, std::move(base), std::move(exponent));
  }

  std::unique_ptr<Node> Primary() {
    const char c = Peek();
    if (c == '\0') return Fail("a number, column, X, function or \"(\" expected");
    if (c == '(') {
      ++pos_;
      return Group();
    }
    if (IsDigit(c) || c == '.') return Number();
    if (c == '%') return Column();
    if (IsLetter(c)) return Name();
    return Fail(Quoted(c) + " where a number, column, X, function or \"(\" was expected");
  }

  // After "(": the inner expression and its ")".
  std::unique_ptr<Node> Group() {
    if (++depth_ > kMaxDepth) return Fail("nested too deeply");
    auto inner = Sum();
    --depth_;
    if (!inner) return nullptr;
    if (Peek() != ')') return Fail("\")\" expected");
    ++pos_;
    return inner;
  }

  std::unique_ptr<Node> Number() {
    const std::string_view rest = text_.substr(pos_);
    const size_t length = util::RealLength(rest, util::NumberDialect::kExpression);
    if (length == 0) return Fail("a digit expected");
    const std::optional<double> value = util::ReadReal(rest.substr(0, length), util::NumberDialect::kExpression);
    if (!value) return Fail("number out of range");
    pos_ += length;
    auto n = Leaf(Op::kNumber);
    n->number = *value;
    return n;
  }

  std::unique_ptr<Node> Column() {
    ++pos_;
    if (pos_ + 2 > text_.size() || !IsDigit(text_[pos_]) || !IsDigit(text_[pos_ + 1])) {
      return Fail("two digits expected after \"%\"");
    }
    const int k = (text_[pos_] - '0') * 10 + (text_[pos_ + 1] - '0');
    pos_ += 2;
    if (k == 0) {
      usesLine = true;
      return Leaf(Op::kLine);
    }
    columns[k] = true;
    if (k > maxColumn) maxColumn = k;
    auto n = Leaf(Op::kColumn);
    n->column = k;
    return n;
  }

  std::unique_ptr<Node> Name() {
    const size_t start = pos_;
    std::string name;
    while (pos_ < text_.size() && IsLetter(text_[pos_])) {
      name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_]))));
      ++pos_;
    }
    if (name == "X") {
      usesX = true;
      return Leaf(Op::kX);
    }
    for (const FunctionName& f : kFunctions) {
      if (name != f.name) continue;
      if (Peek() != '(') return Fail("\"(\" expected after " + name);
      ++pos_;
      auto argument = Group();
      if (!argument) return nullptr;
      auto n = Joined(Op::kFunction, std::move(argument));
      n->function = f.function;
      return n;
    }
    pos_ = start;
    return Fail("unknown name \"" + std::string(text_.substr(start, name.size())) + "\"");
  }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

double Apply(Function f, double v) {
  switch (f) {
    case Function::kSqrt: return std::sqrt(v);
    case Function::kExp: return std::exp(v);
    case Function::kLn: return std::log(v);
    case Function::kLog: return std::log10(v);
    case Function::kSin: return std::sin(v);
    case Function::kCos: return std::cos(v);
    case Function::kTan: return std::tan(v);
    case Function::kAtan: return std::atan(v);
    case Function::kAbs: return std::fabs(v);
  }
  return NAN;
}

// NaN as soon as any part is undefined or infinite.
double Value(const Node& n, const ExpressionInputs& in) {
  double v = NAN;
  switch (n.op) {
    case Op::kNumber: v = n.number; break;
    case Op::kLine: v = in.lineNumber; break;
    case Op::kX: v = in.x; break;
    case Op::kColumn: v = static_cast<size_t>(n.column) <= in.columns.size() ? in.columns[n.column - 1] : NAN; break;
    case Op::kNeg: v = -Value(*n.a, in); break;
    case Op::kAdd: v = Value(*n.a, in) + Value(*n.b, in); break;
    case Op::kSub: v = Value(*n.a, in) - Value(*n.b, in); break;
    case Op::kMul: v = Value(*n.a, in) * Value(*n.b, in); break;
    case Op::kDiv: v = Value(*n.a, in) / Value(*n.b, in); break;
    case Op::kPow: v = std::pow(Value(*n.a, in), Value(*n.b, in)); break;
    case Op::kFunction: v = Apply(n.function, Value(*n.a, in)); break;
  }
  return std::isfinite(v) ? v : NAN;
}

}  // namespace

util::Result<Expression> Expression::Parse(std::string_view text) {
  Parser parser(text);
  std::unique_ptr<Node> root = parser.Whole();
  if (!root) return util::Status::Error(parser.error());
  Expression e;
  e.root_ = std::move(root);
  e.maxColumn_ = parser.maxColumn;
  e.usesX_ = parser.usesX;
  e.usesLine_ = parser.usesLine;
  e.columns_ = std::move(parser.columns);
  return e;
}

std::optional<double> Expression::Evaluate(const ExpressionInputs& in) const {
  const double v = Value(*root_, in);
  if (std::isnan(v)) return std::nullopt;
  return v;
}

bool Expression::usesColumn(int k) const { return k >= 1 && k < static_cast<int>(columns_.size()) && columns_[k]; }

}  // namespace graph
