#include "pc98/far_calls.h"

#include <algorithm>

#include "pc98/fault.h"

namespace pc98 {

void FarCalls::Register(FarPtr address, std::string name, FarEntry entry) {
  entries_[address.Linear()] = Entry{std::move(name), std::move(entry)};
}

void FarCalls::Unregister(FarPtr address) { entries_.erase(address.Linear()); }

void FarCalls::UnregisterBlock(uint16_t seg, uint32_t paragraphs) {
  uint32_t begin = uint32_t{seg} << 4;
  uint32_t end = begin + (paragraphs << 4);
  entries_.erase(entries_.lower_bound(begin), entries_.lower_bound(end));
}

bool FarCalls::Has(FarPtr address) const { return entries_.count(address.Linear()) != 0; }

std::string FarCalls::NameAt(FarPtr address) const {
  auto it = entries_.find(address.Linear());
  return it == entries_.end() ? std::string() : it->second.name;
}

bool operator==(const FarCalls& a, const FarCalls& b) {
  return std::equal(a.entries_.begin(), a.entries_.end(), b.entries_.begin(), b.entries_.end(),
                    [](const auto& x, const auto& y) { return x.first == y.first && x.second.name == y.second.name; });
}

void FarCalls::Call(Machine& machine, FarPtr target, FarPtr args) const {
  auto it = entries_.find(target.Linear());
  if (it == entries_.end() || !it->second.entry) {
    throw MachineFault(FaultKind::kMachine, "far call to " + target.ToString() + ", where no code is");
  }
  // A copy, so that an entry may unregister itself (or its whole block)
  // while it runs.
  FarEntry entry = it->second.entry;
  entry(machine, args);
}

}  // namespace pc98
