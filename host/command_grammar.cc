#include "host/command_grammar.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "addinrt/data_file_table.h"
#include "graph/draw_commands.h"
#include "graph/least_squares.h"
#include "host/add_ins.h"
#include "host/param_writer.h"
#include "pc98/key_script.h"
#include "util/escape_text.h"
#include "util/shift_jis.h"
#include "util/whole_file.h"

namespace host {
namespace {

constexpr const char* kModels = "poly1..poly5, power, exp, log";
constexpr const char* kAddIns = "fft, calc, prmconv, fitlegend, color, key, mouse";
constexpr const char* kKeyScriptHelp =
    "Key-script tokens: <CR> <ESC> <F1>..<F10> <^A> <$hh> <WAIT ms> <CLICK col row> ...; "
    "man kxhost lists them all.";

// Words CLI11 left over: an option nobody knows, or words a command does
// not take.
util::Status CheckNoExtras(const CLI::App& app) {
  const std::vector<std::string> extras = app.remaining();
  if (extras.empty()) return {};
  const std::string& first = extras.front();
  const bool option = first.size() > 1 && first[0] == '-';
  const std::string shown = util::QuotedForTerminal(first);
  if (app.get_parent() == nullptr) {
    return util::Status::Error(option ? "unknown option " + shown : "unknown command " + shown);
  }
  const std::string name = app.get_name();
  if (option) return util::Status::Error(name + ": unknown option " + shown);
  const bool takesWords =
      !app.get_options([](const CLI::Option* o) { return o->get_positional(); }).empty();
  return util::Status::Error(takesWords ? name + ": unexpected " + shown : name + " takes no arguments");
}

// The options of a command played by a key script, and what it shows.
struct ScriptOptions {
  std::string keys, keysFile, screenSvg;
  bool screen = false, attrs = false;
};

void AddScriptOptions(CLI::App* sub, ScriptOptions& o, bool keysFile, const std::string& who) {
  sub->add_option("--keys", o.keys, "the key script typed into it")->type_name("SCRIPT");
  if (keysFile) sub->add_option("--keys-file", o.keysFile, "the key script from a file")->type_name("FILE");
  sub->add_flag("--screen", o.screen, "print text memory as " + who + " left it");
  sub->add_flag("--attrs", o.attrs, "with the attribute bytes in hex (implies --screen)");
  sub->add_option("--screen-svg", o.screenSvg, "also write text memory as " + who + " left it as SVG into FILE (a host path)")
      ->type_name("FILE");
  sub->footer(kKeyScriptHelp);
}

// The key script of --keys or --keys-file.
pc98::KeyScript ReadScript(const std::string& name, const ScriptOptions& o,
                           const pc98::ScreenGeometry& geometry) {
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

// What a batch line may be, from the batch lines' own grammar.
std::string BatchLinesHelp() {
  CLI::App lines{"batch line", "batch"};
  CommandGrammar grammar(lines, CommandGrammar::Where::kBatchLine);
  std::string names;
  for (const CLI::App* sub : lines.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
  }
  return "A line is one of: " + names +
         ", each as the command of its name (run NAME [--screen] [--attrs] [--screen-svg FILE] "
         "[SCRIPT], the script the rest of the line; screen-svg FILE writes the host's screen as "
         "SVG). Blank lines and lines starting with # are skipped. Every line is checked before the "
         "first runs, and a batch is all or nothing: when a line fails, the state is not saved and the "
         "files the batch wrote are put back. man kxhost has the details.";
}

}  // namespace

// What the words of one parse gave; the options are bound to these
// fields, and a new parse starts from them all empty.
struct GivenValues {
  std::string runName;
  ScriptOptions runScript;
  ScriptOptions hostScript;
  std::string batchFile;
  std::vector<std::string> assignments;
  std::string plotParamFile, plotOut;
  bool plotText = false;
  std::string fitEntry, fitModel;
  std::string addPath, addX, addY, addLegend, addKind, addSkip;
  std::string removeEntry;
  std::string savePath;
  std::string convertFrom, convertTo;
  std::string screenSvgFile;
};

struct CommandGrammar::Values : GivenValues {
  CLI::App* run = nullptr;
  CLI::App* host = nullptr;
  CLI::App* batch = nullptr;
  CLI::App* dump = nullptr;
  CLI::App* set = nullptr;
  CLI::App* plot = nullptr;
  CLI::App* fit = nullptr;
  CLI::App* addCmd = nullptr;
  CLI::App* remove = nullptr;
  CLI::App* save = nullptr;
  CLI::App* convert = nullptr;
  CLI::App* demo = nullptr;
  CLI::App* screenCmd = nullptr;
  CLI::App* screenSvg = nullptr;
  CLI::App* exit = nullptr;

  std::vector<CLI::App*> all;
  CLI::App* top = nullptr;
};

CommandGrammar::CommandGrammar(CLI::App& app, Where where) : values_(std::make_unique<Values>()) {
  Values& v = *values_;
  v.top = &app;
  app.allow_extras();
  app.require_subcommand(0, 1);
  auto add = [&](const char* name, const char* description) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->allow_extras();
    v.all.push_back(sub);
    return sub;
  };
  const bool commandLine = where == Where::kCommandLine;

  v.run = add("run", "start an add-in with scripted input (fft, calc, prmconv, fitlegend, color, key, mouse)");
  v.run->add_option("NAME", v.runName, "the add-in, in any case");
  AddScriptOptions(v.run, v.runScript, commandLine, "the add-in");

  if (commandLine) {
    v.host = add("host", "the host's own screen (its menu bar and data-file window) "
                         "played by a key script, until Quit or the script's end");
    AddScriptOptions(v.host, v.hostScript, true, "the script");
    v.batch = add("batch", "run the commands of a file in one host life, one a line");
    v.batch->add_option("FILE", v.batchFile, "the batch file, - for standard input");
    v.batch->footer(BatchLinesHelp());
  }
  v.dump = add("dump", "print every named table of the state as JSON");
  v.set = add("set", "change named fields of the state, paths as in dump (data files are entries 1..20, 0 the template)");
  v.set->add_option("PATH=VALUE", v.assignments, "e.g. fitResult.coefficients[1]=-2");
  v.plot = add("plot", "the graph of the data-file table as SVG, or as the text graph; with PARAMFILE "
                       "the graph of that parameter file's tables, the state untouched");
  v.plot->add_option("PARAMFILE", v.plotParamFile, "a .PRM or .DPM file of version 5.0 to 5.3, a host or DOS path");
  v.plot->add_option("--out", v.plotOut, "write the graph into FILE.svg or FILE.png (a host path) instead of the output")->type_name("FILE");
  v.plot->add_flag("--text", v.plotText, "print the braille text graph");
  v.fit = add("fit", "least squares over one data-file entry into the fit result");
  v.fit->add_option("ENTRY", v.fitEntry, "the data-file entry, 1..20");
  v.fit->add_option("MODEL", v.fitModel, "poly1..poly5, power, exp, log");
  v.addCmd = add("add", "append a data file to the table, a copy of the template (entry 0)");
  v.addCmd->add_option("PATH", v.addPath, "the data file, a host path inside a drive (data/run1.dat) or a DOS path (A:\\DATA\\RUN1.DAT)");
  v.addCmd->add_option("--x", v.addX, "its X column, 0..99 (the template's: 1)")->type_name("N");
  v.addCmd->add_option("--y", v.addY, "its Y column, 0..99 (the template's: 2)")->type_name("N");
  v.addCmd->add_option("--legend", v.addLegend, "its legend, up to 29 bytes (the file's name)")->type_name("TEXT");
  v.addCmd->add_option("--plot-kind", v.addKind, "its plot kind, 0..35 (the template's: 0)")->type_name("K");
  v.addCmd->add_option("--skip", v.addSkip, "the lines before its data, such as a head line of names (the template's: 0)")
      ->type_name("N");
  v.remove = add("remove", "remove a data file from the table; the later ones move up");
  v.remove->add_option("ENTRY", v.removeEntry, "the entry, 1..20");
  v.save = add("save", "write the tables as a version 5.3 parameter file (a DPM carries the data files)");
  v.save->add_option("FILE", v.savePath, "FILE.PRM or FILE.DPM, a host path inside a drive or a DOS path");
  v.convert = add("convert", "read a parameter file of version 5.0 to 5.3 and write it as version 5.3, "
                             "the state untouched (a DPM's files go to the work directory for a PRM)");
  v.convert->add_option("OLD", v.convertFrom, "the .PRM or .DPM file to read, a host or DOS path");
  v.convert->add_option("NEW", v.convertTo, "NEW.PRM or NEW.DPM, a host or DOS path");
  if (commandLine) {
    v.demo = add("demo", "copy the samples into a fresh folder and open the host on it");
  } else {
    v.screenCmd = add("screen", "print the host's screen");
    v.screenSvg = add("screen-svg", "write the host's screen as SVG into FILE");
    v.screenSvg->add_option("FILE", v.screenSvgFile, "the SVG file");
    v.exit = add("exit", "end the host's life (its exit hook runs)");
  }
}

CommandGrammar::~CommandGrammar() = default;

void CommandGrammar::Forget() { static_cast<GivenValues&>(*values_) = GivenValues{}; }

util::Result<CommandGrammar::Chosen> CommandGrammar::Take(const pc98::ScreenGeometry& geometry) const {
  const Values& v = *values_;
  Chosen out;
  if (util::Status none = CheckNoExtras(*v.top); !none.ok()) return none;
  for (const CLI::App* sub : v.all) {
    if (!sub->parsed()) continue;
    if (util::Status none = CheckNoExtras(*sub); !none.ok()) return none;
  }

  if (v.run->parsed()) {
    if (v.runName.empty()) return util::Status::Error("run needs an add-in name");
    RunCommand run;
    run.name = AddInName(v.runName);
    if (run.name.empty()) {
      return util::Status::Error("unknown add-in " + util::QuotedForTerminal(v.runName) + " (" + kAddIns + ")");
    }
    run.screen = v.runScript.screen;
    run.attrs = v.runScript.attrs;
    run.screenSvg = v.runScript.screenSvg;
    pc98::KeyScript keys = ReadScript("run", v.runScript, geometry);
    if (!keys.ok()) return keys.status();
    run.script = std::move(keys).value();
    run.interactive = v.top->get_subcommand("run")->count("--keys") == 0 && v.runScript.keysFile.empty() &&
                      v.runScript.keys.empty() && v.batch != nullptr;
    out.command = std::move(run);
  } else if (v.host != nullptr && v.host->parsed()) {
    const ScriptOptions& o = v.hostScript;
    pc98::KeyScript keys = ReadScript("host", o, geometry);
    if (!keys.ok()) return keys.status();
    out.command = HostScreenCommand{std::move(keys).value(), o.screen, o.attrs, o.screenSvg};
  } else if (v.batch != nullptr && v.batch->parsed()) {
    if (v.batchFile.empty()) return util::Status::Error("batch needs a file (- for standard input)");
    out.batchFile = v.batchFile;
  } else if (v.dump->parsed()) {
    out.command = DumpCommand{};
  } else if (v.addCmd->parsed()) {
    if (v.addPath.empty()) return util::Status::Error("add needs the data file's PATH");
    AddCommand a;
    util::Status bad;
    auto number = [&bad](const std::string& text, const char* what) -> std::optional<int> {
      if (text.empty()) return std::nullopt;
      int n = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec != std::errc() || end != text.data() + text.size()) {
        if (bad.ok()) bad = util::Status::Error(std::string("add: ") + what + " is a number, not " + util::QuotedForTerminal(text));
      }
      return n;
    };
    a.xColumn = number(v.addX, "--x");
    a.yColumn = number(v.addY, "--y");
    a.plotKind = number(v.addKind, "--plot-kind");
    a.skipLines = number(v.addSkip, "--skip");
    if (!bad.ok()) return bad;
    a.typedPath = v.addPath;
    if (!v.addLegend.empty()) {
      std::optional<std::string> legend = util::Utf8ToCp932Exact(v.addLegend);
      if (!legend) return util::Status::Error("add: the legend has a character that Shift-JIS lacks");
      a.legend = *legend;
    }
    out.command = a;
  } else if (v.remove->parsed()) {
    RemoveCommand r;
    const std::string& e = v.removeEntry;
    const auto [end, ec] = std::from_chars(e.data(), e.data() + e.size(), r.entry);
    if (e.empty() || ec != std::errc() || end != e.data() + e.size()) {
      return util::Status::Error("remove: the entry is a number from 1 to 20, not " + util::QuotedForTerminal(e));
    }
    out.command = r;
  } else if (v.save->parsed()) {
    if (v.savePath.empty()) return util::Status::Error("save needs FILE.PRM or FILE.DPM");
    if (ParamFileKindOf(v.savePath) == ParamFileKind::kNone) {
      return util::Status::Error("save: a parameter file ends in .PRM or .DPM, not " +
                                 util::QuotedForTerminal(v.savePath));
    }
    out.command = SaveCommand{v.savePath};
  } else if (v.convert->parsed()) {
    if (v.convertFrom.empty() || v.convertTo.empty()) {
      return util::Status::Error("convert needs OLD and NEW (OLD.PRM NEW.PRM, or a .DPM)");
    }
    if (ParamFileKindOf(v.convertTo) == ParamFileKind::kNone) {
      return util::Status::Error("convert: a parameter file ends in .PRM or .DPM, not " +
                                 util::QuotedForTerminal(v.convertTo));
    }
    out.command = ConvertCommand{v.convertFrom, v.convertTo};
  } else if (v.set != nullptr && v.set->parsed()) {
    if (v.assignments.empty()) return util::Status::Error("set needs PATH=VALUE");
    out.command = SetCommand{v.assignments};
  } else if (v.plot->parsed()) {
    if (v.plotText && !v.plotOut.empty()) return util::Status::Error("plot: give --out or --text, not both");
    if (!v.plotOut.empty() && !graph::FormatOf(v.plotOut)) {
      return util::Status::Error("plot: " + util::QuotedForTerminal(v.plotOut) + ": the picture is FILE.svg or FILE.png");
    }
    if (!v.plotParamFile.empty()) {
      out.command = PlotParamFileCommand{v.plotParamFile, graph::PlotCommand{v.plotOut, v.plotText}};
    } else {
      out.command = graph::PlotCommand{v.plotOut, v.plotText};
    }
  } else if (v.fit->parsed()) {
    if (v.fitEntry.empty() || v.fitModel.empty()) return util::Status::Error(std::string("fit needs ENTRY and MODEL (") + kModels + ")");
    graph::FitCommand fit;
    const std::string& e = v.fitEntry;
    const auto [end, ec] = std::from_chars(e.data(), e.data() + e.size(), fit.entry);
    if (ec != std::errc() || end != e.data() + e.size() || fit.entry < 1 ||
        fit.entry > addinrt::DataFileTableView::kMaxFiles) {
      return util::Status::Error("fit: the entry is a number from 1 to 20, not " + util::QuotedForTerminal(e));
    }
    std::optional<graph::FitRequest> request = graph::ParseFitModel(v.fitModel);
    if (!request) {
      return util::Status::Error("fit: unknown model " + util::QuotedForTerminal(v.fitModel) + " (" + kModels + ")");
    }
    fit.request = *request;
    out.command = fit;
  } else if (v.demo != nullptr && v.demo->parsed()) {
    out.demo = true;
  } else if (v.screenCmd != nullptr && v.screenCmd->parsed()) {
    out.command = ScreenCommand{};
  } else if (v.screenSvg != nullptr && v.screenSvg->parsed()) {
    if (v.screenSvgFile.empty()) return util::Status::Error("screen-svg needs a file");
    out.command = ScreenCommand{v.screenSvgFile};
  } else if (v.exit != nullptr && v.exit->parsed()) {
    out.command = ExitCommand{};
  }
  return out;
}

std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& app) {
  std::string text = error.what();
  // "--state: 1 required FILE missing": the option named, in our words.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    const size_t colon = text.find(':');
    std::string where;
    for (const CLI::App* sub : app.get_subcommands()) where = sub->get_name() + ": ";
    if (colon != std::string::npos) return where + text.substr(0, colon) + " needs a value";
  }
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return util::SpelledForTerminal(text);
}

}  // namespace host
