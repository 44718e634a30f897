#include "state/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace state {

Json Json::Number(std::string text) {
  Json j(Kind::kNumber);
  j.text_ = std::move(text);
  return j;
}

Json Json::Real(double v) {
  // JSON has no NaN or infinities; they are shown as strings.
  if (std::isnan(v)) return String("NaN");
  if (std::isinf(v)) return String(v > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return Number(std::string(buf, end));
}

Json Json::String(std::string utf8) {
  Json j(Kind::kString);
  j.text_ = std::move(utf8);
  return j;
}

Json Json::Array() { return Json(Kind::kArray); }
Json Json::Object() { return Json(Kind::kObject); }

Json& Json::Add(Json v) {
  items_.emplace_back(std::string(), std::move(v));
  return *this;
}

Json& Json::Set(std::string key, Json v) {
  items_.emplace_back(std::move(key), std::move(v));
  return *this;
}

std::string JsonQuote(const std::string& utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

void Json::Write(std::string& out, int indent) const {
  switch (kind_) {
    case Kind::kNumber: out += text_; return;
    case Kind::kString: out += JsonQuote(text_); return;
    case Kind::kArray:
    case Kind::kObject: break;
  }
  bool object = kind_ == Kind::kObject;
  if (items_.empty()) {
    out += object ? "{}" : "[]";
    return;
  }
  bool inline_ = !object;
  for (const auto& item : items_) inline_ = inline_ && item.second.IsPlain();
  out += object ? "{" : "[";
  std::string pad(2 * (indent + 1), ' ');
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out += ",";
    if (inline_) {
      if (i > 0) out += " ";
    } else {
      out += "\n" + pad;
    }
    if (object) out += JsonQuote(items_[i].first) + ": ";
    items_[i].second.Write(out, indent + 1);
  }
  if (!inline_) out += "\n" + std::string(2 * indent, ' ');
  out += object ? "}" : "]";
}

std::string Json::Dump() const {
  std::string out;
  Write(out, 0);
  return out + "\n";
}

}  // namespace state
