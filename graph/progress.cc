#include "graph/progress.h"

#include <algorithm>
#include <cmath>

namespace graph {

int PercentOf(double fraction) {
  if (!(fraction > 0)) return 0;
  return static_cast<int>(std::floor(std::min(fraction, 1.0) * 100));
}

DelayedProgress::DelayedProgress(Progress& shown, Clock clock)
    : shown_(shown), clock_(std::move(clock)), start_(clock_()) {}

bool DelayedProgress::Report(double fraction) {
  if (clock_() - start_ < kDelay) return true;
  const int percent = PercentOf(fraction);
  if (percent == lastPercent_) return true;
  lastPercent_ = percent;
  return shown_.Report(fraction);
}

void DelayedProgress::Finish() {
  if (lastPercent_ >= 0) shown_.Finish();
}

bool ProgressLine::Report(double fraction) {
  out_ << "\r" << label_ << "  " << PercentOf(fraction) << "%" << std::flush;
  shown_ = true;
  return true;
}

void ProgressLine::Finish() {
  if (shown_) out_ << "\r\033[K" << std::flush;
  shown_ = false;
}

}  // namespace graph
