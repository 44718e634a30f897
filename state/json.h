#ifndef STATE_JSON_H_
#define STATE_JSON_H_

#include <string>
#include <utility>
#include <vector>

namespace state {

// Just enough JSON for the state dump: values built in order and printed
// with two-space indentation; arrays of plain values stay on one line.
class Json {
 public:
  static Json Number(std::string text);  // the number as JSON text
  static Json Integer(long long v) { return Number(std::to_string(v)); }
  static Json Real(double v);            // shortest text that reads back the same
  static Json String(std::string utf8);
  static Json Array();
  static Json Object();

  Json& Add(Json v);                     // to an array
  Json& Set(std::string key, Json v);    // to an object, in order

  std::string Dump() const;

 private:
  enum class Kind { kNumber, kString, kArray, kObject };
  explicit Json(Kind k) : kind_(k) {}
  bool IsPlain() const { return kind_ == Kind::kNumber || kind_ == Kind::kString; }
  void Write(std::string& out, int indent) const;

  Kind kind_;
  std::string text_;  // number text or string
  std::vector<std::pair<std::string, Json>> items_;  // keys empty in arrays
};

// The JSON string literal of a UTF-8 text, control characters escaped.
std::string JsonQuote(const std::string& utf8);

}  // namespace state

#endif  // STATE_JSON_H_
