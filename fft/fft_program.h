#ifndef FFT_FFT_PROGRAM_H_
#define FFT_FFT_PROGRAM_H_

#include <cstdint>
#include <memory>

#include "pc98/program.h"

namespace fft {

// The program's image: code, data and stack.
constexpr uint16_t kImageParagraphs = 0x1000;

std::unique_ptr<pc98::Program> MakeProgram();

}  // namespace fft

#endif  // FFT_FFT_PROGRAM_H_
