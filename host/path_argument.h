#ifndef HOST_PATH_ARGUMENT_H_
#define HOST_PATH_ARGUMENT_H_

#include <string>
#include <string_view>

#include "pc98/dos_files.h"
#include "util/status.h"

namespace host {

// The one rule by which a command's file argument (add PATH, save FILE,
// the parameter files of plot and convert) becomes the DOS path the host
// works with. Both kinds are taken:
//
// - a DOS path: one with a drive letter ("A:...") or a "\" in it, read as
//   DOS reads it, except that ".." above a drive's root is refused rather
//   than kept at the root;
// - a host path: any other. A relative one starts in the host folder of
//   the current DOS directory (the folder kxhost starts in, unless
//   --drive or --cwd say otherwise). It must lie inside a drive's folder;
//   each name on the way is the file's own or its DOS name in any case,
//   and becomes the DOS name the machine gives it (LONGNA~1.DAT).
//
// A new file's name (for save) is made a DOS name as DOS makes one: the
// characters DOS refuses dropped, the name cut to 8 and the extension (after
// the last dot) to 3.

enum class PathWanted {
  kFile,     // an existing file
  kNewFile,  // a file that may not exist yet; its folder must
};

struct DosPathArgument {
  std::string dosPath;  // full, Shift-JIS
  std::string typed;    // the argument, UTF-8
  // A name on the way is not the one typed (an alias, or a name cut to
  // 8.3): what the line reporting the command must say.
  bool renamed = false;

  // "" or " (the DOS name of TYPED)", to follow the DOS path in a line.
  std::string Note() const;
};

// A failure is one line in the user's words that names the argument and
// what is wrong: no such file, a folder where a file is wanted, outside
// every drive (naming them and --drive), ".." above a root, a name DOS
// cannot hold, a path longer than DOS's 79 bytes.
util::Result<DosPathArgument> DosPathOf(pc98::DosFiles& files, std::string_view typed, PathWanted wanted);

}  // namespace host

#endif  // HOST_PATH_ARGUMENT_H_
