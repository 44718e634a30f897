#include "addinrt/runtime.h"

#include "addinrt/runtime_records.h"

namespace addinrt {

CharSet CharsOf(std::string_view chars) {
  CharSet set;
  for (char c : chars) set.set(static_cast<uint8_t>(c));
  return set;
}

CharSet CharRange(uint8_t first, uint8_t last) {
  CharSet set;
  for (int c = first; c <= last; ++c) set.set(c);
  return set;
}

Runtime::Runtime(pc98::Machine& machine)
    : machine_(machine),
      imageSeg_(pc98::Processes::ImageSegment(machine.processes().CurrentPsp())) {
  for (int i = 0; i < runtime_word::kCount; ++i) memory().SetWord(Word(i), 0);
  // HostService is a real far pointer from the start: a procedure in the
  // program's own image that takes the 24 words and does nothing.
  hostService_ = {imageSeg_, kEmptyServiceOffset};
  if (!machine_.farCalls().Has(hostService_))
    machine_.farCalls().Register(hostService_, "addinrt empty HostService",
                                 [](pc98::Machine&, pc98::FarPtr) {});
  specialKeyHook_ = [] {};
}

Runtime::~Runtime() {
  pc98::FarPtr empty{imageSeg_, kEmptyServiceOffset};
  if (machine_.farCalls().Has(empty)) machine_.farCalls().Unregister(empty);
}

pc98::FarPtr Runtime::Word(int index) const {
  return {imageSeg_, static_cast<uint16_t>(index * 2)};
}

int Runtime::windowDepth() const { return static_cast<int>(windows_.size()); }

std::vector<uint8_t> Runtime::TopWindowCells() const {
  if (windows_.empty()) return {};
  return windows_.back()->cells;
}

int Runtime::top() const { return top_; }
int Runtime::current() const { return current_; }
int Runtime::columns() const { return columns_; }
void Runtime::set_top(int v) { top_ = v; }
void Runtime::set_current(int v) { current_ = v; }

}  // namespace addinrt
