#ifndef GRAPH_START_JOB_H_
#define GRAPH_START_JOB_H_

#include <functional>
#include <future>

namespace graph {

// Runs `job` on a thread of its own, or where its future is waited for
// when no thread can be had.
std::future<void> StartJob(const std::function<void()>& job);

}  // namespace graph

#endif  // GRAPH_START_JOB_H_
