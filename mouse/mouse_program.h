#ifndef MOUSE_MOUSE_PROGRAM_H_
#define MOUSE_MOUSE_PROGRAM_H_

#include <cstdint>
#include <memory>

#include "pc98/program.h"

namespace mouse {

// The program's image: code and data, then its 2048-byte stack. All of it
// stays resident.
constexpr uint16_t kImageParagraphs = 0x0100;
constexpr uint16_t kStackBytes = 2048;
constexpr uint16_t kStackTop = kImageParagraphs * 16;
// Where the two entries lie in the image.
constexpr uint16_t kServiceEntryOffset = 0x0000, kExitEntryOffset = 0x0010;

// MOUSE: hooks the host's service slot and exit hook and stays resident.
std::unique_ptr<pc98::Program> MakeProgram();

}  // namespace mouse

#endif  // MOUSE_MOUSE_PROGRAM_H_
