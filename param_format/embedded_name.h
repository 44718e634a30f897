#ifndef PARAM_FORMAT_EMBEDDED_NAME_H_
#define PARAM_FORMAT_EMBEDDED_NAME_H_

#include <string_view>

namespace param_format {

// The name of a file carried in a DPM comes from outside and is put after
// the work directory: it must be a plain name, without a drive, a "\" or
// "/", or a "..", so that nothing is written outside that directory.
bool IsPlainFileName(std::string_view name);

}  // namespace param_format

#endif  // PARAM_FORMAT_EMBEDDED_NAME_H_
