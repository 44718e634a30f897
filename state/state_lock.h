#ifndef STATE_STATE_LOCK_H_
#define STATE_STATE_LOCK_H_

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "util/status.h"

namespace state {

// One host life's hold on its state file, from load to save. The save
// renames a new file over the state, so the lock is on a file of its own
// beside it, ".NAME.lock", which names the holder's process id; it goes
// when the hold ends (one left by a killed process is taken over). The
// lock file is never reached through a link, and an existing file that is
// no lock file of ours is refused rather than written over.
class StateLock {
 public:
  StateLock() = default;  // holds nothing
  ~StateLock() { Release(); }
  StateLock(StateLock&& other) noexcept;
  StateLock& operator=(StateLock&& other) noexcept;
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;

  // Takes the lock of the state file `path` (a resolved path), waiting up
  // to `wait` while another process holds it; then fails naming it.
  // `waiting`, when given, is told once that the wait begins, with the
  // holder's process id (0 when it has not said yet).
  static util::Result<StateLock> Take(const std::filesystem::path& path, std::chrono::milliseconds wait,
                                      const std::function<void(long holder)>& waiting = {});

  // Removes the lock file and lets go.
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::filesystem::path lockPath_;
};

// The lock file of the state file `path`.
std::filesystem::path StateLockPath(const std::filesystem::path& path);

// Whether a process holds the lock of the state `path` now, and which (0
// when it has not said yet); none when no process does, or it cannot be
// told. It takes nothing and makes no file: for a command that only reads
// the state.
std::optional<long> StateHolder(const std::filesystem::path& path);

}  // namespace state

#endif  // STATE_STATE_LOCK_H_
