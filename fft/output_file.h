#ifndef FFT_OUTPUT_FILE_H_
#define FFT_OUTPUT_FILE_H_

#include <string>
#include <string_view>

#include "addinrt/data_file_table.h"
#include "fft/points.h"

namespace pc98 {
class Machine;
}

namespace fft {

inline constexpr std::string_view kOutputName = "$FFT$.DAT";

// The head line: what wrote the file and from which input.
std::string HeadLine(std::string_view inputPath);
// One spectrum value: "(" re ", " im ")", 50 characters.
std::string DataLine(double re, double im);

// The host's X column: line k + 2 holds X[k] and is data line k + 1, so
// "%00-1" is the index, and with a range the frequency k / L, L the length
// of the transformed record.
std::string XExpression(bool rangeGiven, double range, int pointCount, int readCount);

// Writes the head line and pointCount data lines, replacing any file of
// that name. An I/O error stops the program (run-time error stop).
void WriteSpectrum(pc98::Machine& machine, std::string_view outputPath, std::string_view inputPath,
                   const PointArray& realOut, const PointArray& imagOut, int pointCount);

// Appends the real-part, imaginary-part and absolute-value entries, each a
// copy of the template entry 0. False (and nothing added) when the table
// has no room for three.
bool RegisterSpectrum(const addinrt::DataFileTableView& table, std::string_view outputPath,
                      std::string_view xExpression);

}  // namespace fft

#endif  // FFT_OUTPUT_FILE_H_
