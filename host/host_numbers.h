#ifndef HOST_HOST_NUMBERS_H_
#define HOST_HOST_NUMBERS_H_

#include <cstdint>
#include <string>

namespace host {

// The two numbers the host hands every add-in it starts: its own process
// and its data segment.
struct HostNumbers {
  uint16_t psp = 0;
  uint16_t dataSeg = 0;

  // An add-in's command tail: " PSP SEG", in decimal.
  std::string CommandTail() const { return " " + std::to_string(psp) + " " + std::to_string(dataSeg); }
};

}  // namespace host

#endif  // HOST_HOST_NUMBERS_H_
