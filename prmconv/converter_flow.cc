#include "prmconv/converter_flow.h"

#include <string>

#include "addinrt/color_table.h"
#include "pc98/dos_path.h"
#include "prmconv/data_file_records.h"
#include "prmconv/load_version50.h"
#include "prmconv/load_version5x.h"
#include "prmconv/runtime_frame.h"
#include "util/shift_jis.h"

namespace prmconv {
namespace {

namespace colors = addinrt::color_offset;
constexpr int kColumn = 9, kRow = 2;

}  // namespace

void RunConverter(addinrt::Runtime& rt) {
  std::string mask = "*.PRM";

  rt.windows().UseHostColors(colors::kInput);
  std::string text = mask;
  if (!rt.editor().EditLine(kColumn, kRow, 30, text, "FILENAME", "") || text.empty()) return;
  mask = CutPath(text);

  std::string path = mask, dir, name, ext;
  addinrt::CompleteFileName(rt.machine().files(), path, dir, name, ext, ".PRM");
  if (pc98::HasWildcard(path)) {
    rt.windows().UseHostColors(colors::kDirectory);
    path = rt.fileSelector().FileSelect(kColumn, kRow, 3, 10, path, util::Utf8ToCp932("ESC:中止 CR:選択"));
  }

  rt.windows().UseHostColors(colors::kVerifyYesNo);
  if (path.empty()) return;
  if (!rt.reports().CheckFileExists(path, true)) return;

  addinrt::CharSet allowed = addinrt::CharsOf("NYny");
  allowed.set(rt.link().keyTable().slot(addinrt::kCloseWindow));
  const uint8_t answer = rt.lists().PromptChoice(kColumn, kRow, "Really? (Y/N)", "VERIFY", "", allowed);
  if (answer != 'Y' && answer != 'y') return;

  RuntimeFrame frame(rt);
  const LoadContext ctx{rt.machine(), HostTables::In(rt.memory(), rt.link().hostArea()), frame};
  const bool loaded = LoadVersion50(ctx, path) || LoadVersion5x(ctx, path);
  if (!loaded) rt.reports().ShowError("Error: Incompatible .PRM/.DPM file(" + path + ")");
}

}  // namespace prmconv
