#include "host/command_grammar_parts.h"

#include <CLI/CLI.hpp>

#include "util/number_syntax.h"
#include "util/whole_file.h"

namespace host {
namespace {

constexpr const char* kKeyScriptHelp =
    "Key-script tokens: <CR> <ESC> <F1>..<F10> <^A> <$hh> <WAIT ms> <CLICK col row> ...; "
    "man kxhost lists them all.";

}  // namespace

GrammarCommand::GrammarCommand(CLI::App& app, const char* name, const std::string& description)
    : sub_(app.add_subcommand(name, description)) {
  // Words it does not know are the grammar's to refuse, in its own words.
  sub_->allow_extras();
}

CLI::Option* AddWholeNumber(CLI::App& sub, const std::string& name, WholeNumber& number, const std::string& description,
                            int lo, int hi) {
  return sub.add_option_function<std::string>(
      name,
      [&number, lo, hi](const std::string& text) {
        const std::optional<int32_t> n = util::ReadInteger(text, util::NumberDialect::kCommandLine);
        if (n && *n >= lo && *n <= hi) {
          number.value = *n;
        } else {
          number.refused = text;
        }
      },
      description);
}

void AddScriptOptions(CLI::App& sub, ScriptOptions& o, bool keysFile, const std::string& who) {
  sub.add_option("--keys", o.keys, "the key script typed into it")->type_name("SCRIPT");
  if (keysFile) sub.add_option("--keys-file", o.keysFile, "the key script from a file")->type_name("FILE");
  sub.add_flag("--screen", o.screen, "print text memory as " + who + " left it");
  sub.add_flag("--attrs", o.attrs, "with the attribute bytes in hex (implies --screen)");
  sub.add_option("--screen-svg", o.screenSvg,
                 "also write text memory as " + who + " left it as SVG into FILE (a host path)")
      ->type_name("FILE");
  sub.footer(kKeyScriptHelp);
}

pc98::KeyScript ReadScript(const std::string& name, const ScriptOptions& o, const pc98::ScreenGeometry& geometry) {
  std::string script = o.keys;
  if (!o.keysFile.empty()) {
    if (!o.keys.empty()) return util::Status::Error(name + ": give --keys or --keys-file, not both");
    util::Result<std::string> text = util::ReadBoundedFile(o.keysFile, kKeyScriptLimit, "the key script");
    if (!text) return text.status();
    script = std::move(text).value();
  } else if (script.size() > kKeyScriptLimit) {
    return util::Status::Error(name + ": the key script is longer than " + util::SizeText(kKeyScriptLimit));
  }
  return pc98::ParseKeyScript(script, geometry);
}

}  // namespace host
