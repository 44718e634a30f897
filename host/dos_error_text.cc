#include "host/dos_error_text.h"

#include "pc98/dos_files.h"
#include "pc98/text_file.h"

namespace host {

std::string DosErrorText(int code) {
  switch (code) {
    case pc98::kDosFileNotFound: return "file not found";
    case pc98::kDosPathNotFound: return "path not found";
    case pc98::kDosAccessDenied: return "access denied";
    case pc98::kDosInvalidDrive: return "no such drive";
    case pc98::kIoDiskWrite: return "disk write error";
    case pc98::kIoDiskRead: return "disk read error";
    default: return "DOS error " + std::to_string(code);
  }
}

}  // namespace host
