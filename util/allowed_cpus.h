#ifndef UTIL_ALLOWED_CPUS_H_
#define UTIL_ALLOWED_CPUS_H_

namespace util {

// How many CPUs this process may keep busy: the CPUs its affinity allows
// (taskset, a container's cpuset), fewer when its cgroup's CPU quota
// (cpu.max) grants less time than that; at least 1. Read once: every
// pool of threads is sized by it.
int AllowedCpus();

// The rule from its parts: the affinity's count (0 when unknown), the
// machine's, and the text of a cpu.max ("max 100000", "150000 100000":
// 1.5 CPUs' time, so 2 threads), or nullptr for none.
int AllowedCpusOf(int affinityCount, int hardwareCount, const char* cpuMax);

}  // namespace util

#endif  // UTIL_ALLOWED_CPUS_H_
