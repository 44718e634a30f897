#ifndef FITLEGEND_FITLEGEND_PROGRAM_H_
#define FITLEGEND_FITLEGEND_PROGRAM_H_

#include <cstdint>
#include <memory>

#include "pc98/program.h"

namespace fitlegend {

// Code, data and stack of the program in paragraphs.
constexpr uint16_t kImageParagraphs = 0x0400;

std::unique_ptr<pc98::Program> MakeProgram();

}  // namespace fitlegend

#endif  // FITLEGEND_FITLEGEND_PROGRAM_H_
