#ifndef PRMCONV_CONVERTER_FLOW_H_
#define PRMCONV_CONVERTER_FLOW_H_

#include "addinrt/runtime.h"

namespace prmconv {

// The converter's dialog on a linked runtime: the file question, the
// confirmation and the load. Every "no", cancel and error ends it.
void RunConverter(addinrt::Runtime& rt);

}  // namespace prmconv

#endif  // PRMCONV_CONVERTER_FLOW_H_
