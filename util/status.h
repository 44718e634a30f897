#ifndef UTIL_STATUS_H_
#define UTIL_STATUS_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace util {

// How code above the machine reports a failure: ok, or one line in the
// user's words saying what went wrong. A caller that adds what it knows
// (a file name, a line number) puts it in front with Context.
class [[nodiscard]] Status {
 public:
  Status() = default;  // ok
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return message_.empty(); }
  explicit operator bool() const { return ok(); }
  // "" when ok.
  const std::string& message() const { return message_; }
  // The same failure as "context: message"; ok stays ok.
  Status Context(std::string_view context) const {
    return ok() ? *this : Status(std::string(context) + ": " + message_);
  }

 private:
  explicit Status(std::string message) : message_(message.empty() ? std::string("failed") : std::move(message)) {}
  std::string message_;
};

// A value, or the Status that says why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts
  Result(Status error)                           // NOLINT: so does a failure
      : status_(error.ok() ? Status::Error("no value") : std::move(error)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Status& status() const { return status_; }
  const std::string& error() const { return status_.message(); }

  // Only when ok(); a failed result has no value to give (it throws
  // std::bad_optional_access rather than reading nothing).
  const T& value() const& { return value_.value(); }
  T& value() & { return value_.value(); }
  T&& value() && { return std::move(value_).value(); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace util

#endif  // UTIL_STATUS_H_
