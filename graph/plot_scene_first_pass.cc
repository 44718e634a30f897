#include "graph/plot_scene_first_pass.h"

#include <algorithm>
#include <utility>

namespace graph {
namespace {

// Runs the braille graph's nearest keeps (its buckets are held to a
// quarter of a pixel of 1024 columns), and the least a part of located
// buckets gets.
constexpr size_t kNearestRuns = 8192;
constexpr size_t kLeastLocatedRuns = 2048;

}  // namespace

FirstPassSink::FirstPassSink(const FirstPassPlan& plan, size_t parts) : windows_(plan.windows), overflow_(!plan.keep) {
  switch (plan.buckets) {
    case FirstPassPlan::Buckets::kNone: break;
    case FirstPassPlan::Buckets::kNearest: buckets_.emplace(kNearestRuns); break;
    case FirstPassPlan::Buckets::kLocated:
      buckets_.emplace(std::max(kLeastLocatedRuns, plan.locatedRuns / std::max<size_t>(parts, 1)),
                       std::max(kLeastLocatedRuns, plan.locatedRuns));
      break;
  }
  if (plan.summary) summary_.emplace(*plan.summary, true);
}

void FirstPassSink::AddRanges(std::span<const PlotPoint> points) {
  count_ += static_cast<int64_t>(points.size());
  if (windows_.open()) {
    for (const PlotPoint& p : points) {
      ranges_.x.Add(p.valid ? p.x : NAN);
      ranges_.y.Add(p.valid ? p.y : NAN);
    }
  } else {
    for (const PlotPoint& p : points) ranges_.Add(p, windows_);
  }
}

void FirstPassSink::Keep(std::span<const PlotPoint> points) {
  if (overflow_) return;
  if (kept_.size() + points.size() > kKeptPoints) {
    overflow_ = true;
    kept_ = {};
    return;
  }
  kept_.insert(kept_.end(), points.begin(), points.end());
}

void FirstPassSink::Take(std::span<const PlotPoint> points) {
  AddRanges(points);
  if (buckets_) buckets_->Take(points);
  if (summary_) summary_->Take(points);
  Keep(points);
}

void FirstPassSink::TakeFrom(std::span<const PlotPoint> points, std::span<const uint64_t> lineStarts) {
  AddRanges(points);
  if (buckets_) buckets_->TakeFrom(points, lineStarts);
  if (summary_) summary_->Take(points);
  Keep(points);
}

void FirstPassSink::Append(FirstPassSink& later) {
  if (buckets_ && later.buckets_) buckets_->Append(*later.buckets_);
  if (summary_ && later.summary_) summary_->Append(*later.summary_);
  count_ += later.count_;
  ranges_.Add(later.ranges_);
  if (overflow_ || later.overflow_ || kept_.size() + later.kept_.size() > kKeptPoints) {
    overflow_ = true;
    kept_ = {};
  } else {
    kept_.insert(kept_.end(), later.kept_.begin(), later.kept_.end());
  }
}

std::optional<std::vector<PlotPoint>> FirstPassSink::TakeKept() {
  if (overflow_) return std::nullopt;
  return std::exchange(kept_, {});
}

}  // namespace graph
