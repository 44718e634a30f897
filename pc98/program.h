#ifndef PC98_PROGRAM_H_
#define PC98_PROGRAM_H_

#include <string>
#include <vector>

namespace pc98 {

class Machine;

// A program of the machine. Main runs inside Processes::Exec with its PSP
// current; `args` are the words of the command tail at PSP:80h (argument 1
// first, as ParamStr gives them). It ends by returning its exit code or
// through Processes::Exit / KeepResident / RunTimeError.
class Program {
 public:
  virtual ~Program() = default;
  virtual int Main(Machine& machine, const std::vector<std::string>& args) = 0;
};

}  // namespace pc98

#endif  // PC98_PROGRAM_H_
