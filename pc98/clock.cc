#include "pc98/clock.h"

#include <thread>

namespace pc98 {

Clock::Clock(bool virtualTime) : virtual_(virtualTime), start_(std::chrono::steady_clock::now()) {}

uint64_t Clock::NowMs() const {
  if (virtual_) return virtualNow_;
  auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void Clock::Wait(uint32_t ms) {
  if (virtual_) {
    virtualNow_ += ms;
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  // A wait made from inside the hook (a source that waits itself) must not
  // run the hook again.
  if (hook_ && !inHook_) {
    inHook_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inHook_};
    hook_();
  }
}

void Clock::AdvanceTo(uint64_t ms) {
  if (virtual_ && ms > virtualNow_) virtualNow_ = ms;
}

}  // namespace pc98
