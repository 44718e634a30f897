#include "addinrt/host_link.h"

#include "addinrt/handshake.h"

namespace addinrt {

namespace {

// Words of the link at the start of the program's image segment. The
// references HostService gets point here, so whatever answers it writes
// into the program's own memory.
enum LinkWord : int {
  kKeyWord = 0,
  kCurrentWord,
  kTopWord,
  kPointerXWord,
  kPointerYWord,
  kDoubleClickWord,
  // What a call about no window (and the prompt's unused references) point at.
  kScratchKeyWord,
  kScratchCurrentWord,
  kScratchTopWord,
  kScratchPointerXWord,
  kScratchPointerYWord,
  kScratchDoubleClickWord,
  kLinkWordCount,
};

// The do-nothing procedure that stands for HostService until the
// handshake binds the host's (the 48-byte argument block lies at
// HostLink::kServiceArgsOffset).
constexpr uint16_t kEmptyServiceOffset = 0x0100;

}  // namespace

HostLink::HostLink(pc98::Machine& machine)
    : machine_(machine), imageSeg_(pc98::Processes::ImageSegment(machine.processes().CurrentPsp())) {
  for (int i = 0; i < kLinkWordCount; ++i) memory().SetWord(Word(i), 0);
  // HostService is a real far pointer from the start: a procedure in the
  // program's own image that takes the 24 words and does nothing.
  hostService_ = {imageSeg_, kEmptyServiceOffset};
  if (!machine_.farCalls().Has(hostService_))
    machine_.farCalls().Register(hostService_, "addinrt empty HostService", [](pc98::Machine&, pc98::FarPtr) {});
}

HostLink::~HostLink() {
  pc98::FarPtr empty{imageSeg_, kEmptyServiceOffset};
  if (machine_.farCalls().Has(empty)) machine_.farCalls().Unregister(empty);
}

pc98::FarPtr HostLink::Word(int index) const { return {imageSeg_, static_cast<uint16_t>(index * 2)}; }

bool HostLink::Handshake(const std::vector<std::string>& args) {
  const std::optional<HostSegments> segments = ReadHostSegments(args);
  if (!segments) return false;
  host_.SetSegment(segments->data);

  HostInfoView info = hostInfo();
  if (!IsExpectedHost(info)) return false;

  machine_.console().SelectTextMode(info.textMode());
  hostService_ = memory().Pointer(host_[HostPointer::kHostServiceSlot]);
  linked_ = true;
  return true;
}

void HostLink::CallHostService(uint16_t code) { Call(code, 0, 0, nullptr, nullptr); }

void HostLink::CallHostService(uint16_t code, const ServiceWindow& window) { Call(code, 0, 0, &window, nullptr); }

void HostLink::CallHostService(uint16_t code, uint16_t columns, uint16_t count, const ServiceWindow& window,
                               ServicePosition& position) {
  Call(code, columns, count, &window, &position);
}

uint16_t HostLink::answeredKey() const { return memory().Word(Word(kKeyWord)); }

uint8_t HostLink::answeredDoubleClick() const { return memory().Byte(Word(kDoubleClickWord)); }

void HostLink::Call(uint16_t code, uint16_t columns, uint16_t count, const ServiceWindow* window,
                    ServicePosition* position) {
  ServiceArgsView args(memory(), {imageSeg_, kServiceArgsOffset});
  const bool answered = window != nullptr;
  args.set_code(code);
  args.set_columns(columns);
  args.set_count(count);
  args.set_top(Word(position ? kTopWord : kScratchTopWord));
  args.set_current(Word(position ? kCurrentWord : kScratchCurrentWord));
  args.set_pointerX(Word(answered ? kPointerXWord : kScratchPointerXWord));
  args.set_pointerY(Word(answered ? kPointerYWord : kScratchPointerYWord));
  args.set_key(Word(answered ? kKeyWord : kScratchKeyWord));
  args.set_doubleClick(Word(code == kServiceList ? kDoubleClickWord : kScratchDoubleClickWord));
  if (answered) {
    args.set_area(window->area);
    args.set_parentArea(window->parentArea);
    args.set_listOptions(window->listOptions);
    args.set_parentCurrent(window->parentCurrent);
    args.set_parentTop(window->parentTop);
    args.set_parentColumns(window->parentColumns);
    // The caller's answer words: key and double-click cleared.
    memory().SetWord(Word(kKeyWord), 0);
    memory().SetByte(Word(kDoubleClickWord), 0);
    memory().SetByte(Word(kScratchDoubleClickWord), 0);
  } else {
    args.ClearWindowFields();
  }
  if (position) {
    memory().SetWord(Word(kTopWord), static_cast<uint16_t>(position->top));
    memory().SetWord(Word(kCurrentWord), static_cast<uint16_t>(position->current));
  }
  machine_.FarCall(hostService_, args.base());
  if (position) {
    position->top = static_cast<int16_t>(memory().Word(Word(kTopWord)));
    position->current = static_cast<int16_t>(memory().Word(Word(kCurrentWord)));
  }
}

}  // namespace addinrt
