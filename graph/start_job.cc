#include "graph/start_job.h"

#include <system_error>

namespace graph {

std::future<void> StartJob(const std::function<void()>& job) {
  try {
    return std::async(std::launch::async, job);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, job);
  }
}

}  // namespace graph
