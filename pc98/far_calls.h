#ifndef PC98_FAR_CALLS_H_
#define PC98_FAR_CALLS_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "pc98/far_ptr.h"

namespace pc98 {

class Machine;

// A native procedure that a far call can reach. `args` points at the
// argument words as they lie on the caller's stack (the last pushed word at
// the lowest address); the callee removes them.
using FarEntry = std::function<void(Machine& machine, FarPtr args)>;

// The code of the machine: native entries registered at far addresses.
// Addresses compare by their linear value, as on the CPU.
class FarCalls {
 public:
  void Register(FarPtr address, std::string name, FarEntry entry);
  void Unregister(FarPtr address);
  // Drops every entry inside the memory block [seg, seg + paragraphs).
  void UnregisterBlock(uint16_t seg, uint32_t paragraphs);
  bool Has(FarPtr address) const;
  // The entry's name, or "" when there is none.
  std::string NameAt(FarPtr address) const;
  size_t size() const { return entries_.size(); }

  // Runs the entry at `target`. No entry there is a machine fault naming the
  // address.
  void Call(Machine& machine, FarPtr target, FarPtr args) const;

  // The same entries: code compares by its address and name.
  friend bool operator==(const FarCalls& a, const FarCalls& b);

 private:
  struct Entry {
    std::string name;
    FarEntry entry;
  };
  std::map<uint32_t, Entry> entries_;
};

}  // namespace pc98

#endif  // PC98_FAR_CALLS_H_
