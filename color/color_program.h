#ifndef COLOR_COLOR_PROGRAM_H_
#define COLOR_COLOR_PROGRAM_H_

#include <cstdint>
#include <memory>

#include "pc98/program.h"

namespace color {

// Code, data and stack of the program in paragraphs.
constexpr uint16_t kImageParagraphs = 0x0800;

std::unique_ptr<pc98::Program> MakeProgram();

}  // namespace color

#endif  // COLOR_COLOR_PROGRAM_H_
