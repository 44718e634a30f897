#ifndef CALC_CALC_PROGRAM_H_
#define CALC_CALC_PROGRAM_H_

#include <cstdint>
#include <memory>

#include "pc98/program.h"

namespace calc {

// Code, data and stack of the program in paragraphs.
constexpr uint16_t kImageParagraphs = 0x0A00;

std::unique_ptr<pc98::Program> MakeProgram();

}  // namespace calc

#endif  // CALC_CALC_PROGRAM_H_
