#ifndef UTIL_DEFERRED_SIGNALS_H_
#define UTIL_DEFERRED_SIGNALS_H_

#include <signal.h>

namespace util {

// While one lives, SIGHUP, SIGINT and SIGTERM wait; when it goes, they act.
// What must not be cut short (a file half written, a state whose lock is
// still held) finishes first. They nest: the outer one lets go last.
class DeferredSignals {
 public:
  DeferredSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
  }
  ~DeferredSignals() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace util

#endif  // UTIL_DEFERRED_SIGNALS_H_
