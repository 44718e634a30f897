#ifndef KEY_KEY_EDITOR_H_
#define KEY_KEY_EDITOR_H_

#include "addinrt/key_table.h"
#include "addinrt/runtime.h"

namespace key {

// The dialog over the working copy of the key table, drawn in the host's
// colours. Answers true for "End" (the copy goes to the host), false for
// "Abort". Its own keys are those of the runtime's map, which KEY leaves
// at the built-in binding.
bool EditKeys(addinrt::Runtime& rt, addinrt::KeyCodes& working);

}  // namespace key

#endif  // KEY_KEY_EDITOR_H_
