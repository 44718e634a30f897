#ifndef PC98_CLOCK_H_
#define PC98_CLOCK_H_

#include <chrono>
#include <cstdint>
#include <functional>

namespace pc98 {

// Milliseconds since the machine started. Real time in interactive use;
// virtual in scripted runs, where only waits and input waits move it.
class Clock {
 public:
  explicit Clock(bool virtualTime);

  bool isVirtual() const { return virtual_; }
  uint64_t NowMs() const;
  // The console's millisecond wait. Virtual: the time jumps; real: sleeps.
  // Either way the hook runs afterwards, so scripted mouse events that
  // fell due in the wait are applied.
  void Wait(uint32_t ms);
  // Virtual time only: jump forward to `ms` (never back).
  void AdvanceTo(uint64_t ms);
  void SetTimePassedHook(std::function<void()> hook) { hook_ = std::move(hook); }

  // Virtual time (a machine's restore point); real time is not kept.
  struct State {
    uint64_t virtualNow;
    friend bool operator==(const State&, const State&) = default;
  };
  State Save() const { return {virtualNow_}; }
  void Restore(const State& s) { virtualNow_ = s.virtualNow; }

 private:
  bool virtual_;
  uint64_t virtualNow_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::function<void()> hook_;
  bool inHook_ = false;
};

}  // namespace pc98

#endif  // PC98_CLOCK_H_
