#include "prmconv/param_file.h"

#include "pc98/text_file.h"

namespace prmconv {

bool ReadParamFile(const LoadContext& ctx, std::string_view path, const ParamFileReader& read) {
  pc98::TextFile file(ctx.machine);
  file.Assign(path);
  file.Reset();
  const std::string header = file.ReadString(255);
  file.ReadLn();
  ParamReader reader(file, ctx.machine.ioStatus());
  const bool known = read(header, reader);
  file.Close();
  ctx.frame.ReportIOError();
  return known;
}

}  // namespace prmconv
