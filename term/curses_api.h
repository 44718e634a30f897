#ifndef TERM_CURSES_API_H_
#define TERM_CURSES_API_H_

// The one place that includes curses: wide characters on, and the macros
// that clash with ordinary names taken away again.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#undef timeout
#undef clear
#undef erase
#undef move
#undef refresh

#endif  // TERM_CURSES_API_H_
