#ifndef STATE_DEFERRED_SIGNALS_H_
#define STATE_DEFERRED_SIGNALS_H_

#include <signal.h>

namespace state {

// While one lives, SIGHUP, SIGINT and SIGTERM wait; when it goes, they act.
// What must not be cut short (the save of a state) finishes first.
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

}  // namespace state

#endif  // STATE_DEFERRED_SIGNALS_H_
