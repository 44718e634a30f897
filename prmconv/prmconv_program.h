#ifndef PRMCONV_PRMCONV_PROGRAM_H_
#define PRMCONV_PRMCONV_PROGRAM_H_

#include <cstdint>
#include <memory>

#include "pc98/program.h"

namespace prmconv {

constexpr uint16_t kImageParagraphs = 0x1000;

std::unique_ptr<pc98::Program> MakeProgram();

}  // namespace prmconv

#endif  // PRMCONV_PRMCONV_PROGRAM_H_
