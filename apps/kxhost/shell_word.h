#ifndef APPS_KXHOST_SHELL_WORD_H_
#define APPS_KXHOST_SHELL_WORD_H_

#include <string>

namespace kxhost {

// `word` as the shell reads it back: as it stands when it holds nothing
// the shell treats specially, else in single quotes. For the commands
// kxhost's messages give, which name kxhost as it was typed (argv[0]).
std::string ShellWord(const std::string& word);

}  // namespace kxhost

#endif  // APPS_KXHOST_SHELL_WORD_H_
