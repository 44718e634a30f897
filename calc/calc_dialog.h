#ifndef CALC_CALC_DIALOG_H_
#define CALC_CALC_DIALOG_H_

namespace addinrt {
class Runtime;
}

namespace calc {

// Exit codes that tell the host what to do next.
constexpr int kExitNoDraw = 0, kExitDrawClear = 255, kExitDrawKeep = 254;

// CALC after a successful handshake: the dialog up to its end. Answers the
// exit code.
int RunCalcDialog(addinrt::Runtime& rt);

}  // namespace calc

#endif  // CALC_CALC_DIALOG_H_
