#ifndef GRAPH_PROGRESS_H_
#define GRAPH_PROGRESS_H_

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace graph {

// Told how far a long read has come; answers false to ask for it to stop.
// Called from the thread that started the read, so a screen's wait loop
// can draw a bar and look at the keyboard inside it.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual bool Report(double fraction) = 0;  // 0..1
  // The read is over (done or stopped): whatever was shown goes.
  virtual void Finish() {}
};

// Passes reports on only once the work has taken half a second, and only
// when the percentage changes; a cancel is passed back at once. The clock
// is a parameter so tests need no real time.
class DelayedProgress : public Progress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit DelayedProgress(Progress& shown, Clock clock = std::chrono::steady_clock::now);
  bool Report(double fraction) override;
  void Finish() override;

  static constexpr std::chrono::milliseconds kDelay{500};

 private:
  Progress& shown_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  int lastPercent_ = -1;
};

// A line "LABEL  42%" rewritten in place on `out` (a terminal's stderr)
// and erased at the end.
class ProgressLine : public Progress {
 public:
  ProgressLine(std::ostream& out, std::string label) : out_(out), label_(std::move(label)) {}
  bool Report(double fraction) override;
  void Finish() override;

 private:
  std::ostream& out_;
  std::string label_;
  bool shown_ = false;
};

// The percentage a fraction shows: 0..100, rounded down.
int PercentOf(double fraction);

}  // namespace graph

#endif  // GRAPH_PROGRESS_H_
