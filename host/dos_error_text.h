#ifndef HOST_DOS_ERROR_TEXT_H_
#define HOST_DOS_ERROR_TEXT_H_

#include <string>

namespace host {

// A DOS error code of the machine (2, 3, 5, 15, an I/O result) in the
// words the host's lines use: "file not found", "access denied", ...
std::string DosErrorText(int code);

}  // namespace host

#endif  // HOST_DOS_ERROR_TEXT_H_
