#ifndef PC98_KEY_SCRIPT_H_
#define PC98_KEY_SCRIPT_H_

#include <string>
#include <string_view>
#include <vector>

#include "pc98/scripted_input.h"
#include "pc98/text_screen.h"
#include "util/status.h"

namespace pc98 {

// A key script turned into the steps the machine plays.
//
// Plain text is typed as it stands: UTF-8 converted to Shift-JIS, one key
// per byte. Line ends (CR, LF) in the text are not typed, so a script file
// may be split into lines; <CR> types the return key. Tokens:
//
//   <CR> 0Dh   <ESC> 1Bh   <BS> 08h   <TAB> 09h          character keys
//   <DEL> 39h  <INS> 38h   <UP> 3Ah   <DOWN> 3Dh         extended codes
//   <LEFT> 3Bh <RIGHT> 3Ch <HOME> 3Eh <ROLLUP> 36h <ROLLDOWN> 37h
//   <S-HOME>   extended AEh with the SHIFT bit
//   <F1>..<F10> extended 62h..6Bh
//   <GRPH-81>  character 81h with the GRPH bit
//   <S-GRPH-81> <C-GRPH-81>  the same with SHIFT or CTRL held too
//   <^@>..<^_> control characters 00h..1Fh
//   <$hh>      the byte hh (two hex digits)
//   <LT>       a literal "<"
//   <SCREEN>   print the screen at this point
//   <WAIT ms>  ms of virtual time before the next step
//   <MOVE col row>   pointer to the centre of the 1-based text cell
//   <MOVEPX x y>     pointer to the pixel (x, y)
//   <LDOWN> <LUP> <RDOWN> <RUP>   one button change
//   <CLICK col row>  move, left down, left up, taken together
//   <DBLCLICK col row>  a click, then 20 ms later a second down and up
//   <RCLICK>         right down and up where the pointer is
//
// Token names are upper case; anything else between "<" and ">" is an
// error, as is a "<" without its ">".
using KeyScript = util::Result<std::vector<ScriptEvent>>;

// `geometry` turns text cells into pixels. An error names the 1-based byte
// position of the offending token or character.
KeyScript ParseKeyScript(std::string_view script, const pc98::ScreenGeometry& geometry);

}  // namespace pc98

#endif  // PC98_KEY_SCRIPT_H_
