// The commands that read, change or write the host's tables.
#include <CLI/CLI.hpp>

#include "addinrt/data_file_table.h"
#include "graph/draw_commands.h"
#include "graph/least_squares.h"
#include "host/command_grammar_parts.h"
#include "host/param_writer.h"
#include "util/escape_text.h"
#include "util/shift_jis.h"

namespace host {
namespace {

constexpr const char* kModels = "poly1..poly5, power, exp, log";
constexpr int kMaxEntry = addinrt::DataFileTableView::kMaxFiles;

// "The entry is a number from 1 to 20" as `command` says it.
util::Status NotAnEntry(const std::string& command, const std::string& text) {
  return util::Status::Error(command + ": the entry is a number from 1 to 20, not " + util::QuotedForTerminal(text));
}

// "a parameter file ends in .PRM or .DPM" as `command` says it, or ok.
util::Status ParamFileName(const std::string& command, const std::string& path) {
  if (ParamFileKindOf(path) != ParamFileKind::kNone) return {};
  return util::Status::Error(command + ": a parameter file ends in .PRM or .DPM, not " + util::QuotedForTerminal(path));
}

struct SetGiven {
  std::vector<std::string> assignments;
};

// "set PATH=VALUE ...".
class SetPart : public CommandOf<SetGiven> {
 public:
  explicit SetPart(CLI::App& app)
      : CommandOf(app, "set",
                  "change named fields of the state, paths as in dump (data files are entries 1..20, 0 the template)") {
    sub().add_option("PATH=VALUE", given_.assignments, "e.g. fitResult.coefficients[1]=-2");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    if (given_.assignments.empty()) return util::Status::Error("set needs PATH=VALUE");
    return Chosen{SetCommand{given_.assignments}, {}, false};
  }
};

struct PlotGiven {
  std::string paramFile, out;
  bool text = false;
};

// "plot [PARAMFILE] [--out FILE.svg|FILE.png] [--text]".
class PlotPart : public CommandOf<PlotGiven> {
 public:
  explicit PlotPart(CLI::App& app)
      : CommandOf(app, "plot",
                  "the graph of the data-file table as SVG, or as the text graph; with PARAMFILE "
                  "the graph of that parameter file's tables, the state untouched") {
    sub().add_option("PARAMFILE", given_.paramFile, "a .PRM or .DPM file of version 5.0 to 5.3, a host or DOS path");
    sub()
        .add_option("--out", given_.out,
                    "write the graph into FILE.svg or FILE.png (a host path) instead of the output")
        ->type_name("FILE");
    sub().add_flag("--text", given_.text, "print the braille text graph");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    const PlotGiven& g = given_;
    if (g.text && !g.out.empty()) return util::Status::Error("plot: give --out or --text, not both");
    if (!g.out.empty() && !graph::FormatOf(g.out)) {
      return util::Status::Error("plot: " + util::QuotedForTerminal(g.out) + ": the picture is FILE.svg or FILE.png");
    }
    const graph::PlotCommand plot{g.out, g.text};
    if (!g.paramFile.empty()) return Chosen{PlotParamFileCommand{g.paramFile, plot}, {}, false};
    return Chosen{plot, {}, false};
  }
};

struct FitGiven {
  WholeNumber entry;
  std::string model;
};

// "fit ENTRY MODEL".
class FitPart : public CommandOf<FitGiven> {
 public:
  explicit FitPart(CLI::App& app)
      : CommandOf(app, "fit", "least squares over one data-file entry into the fit result") {
    AddWholeNumber(sub(), "ENTRY", given_.entry, "the data-file entry, 1..20", 1, kMaxEntry);
    sub().add_option("MODEL", given_.model, kModels);
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    const FitGiven& g = given_;
    if (!g.entry.given() || g.model.empty()) {
      return util::Status::Error(std::string("fit needs ENTRY and MODEL (") + kModels + ")");
    }
    if (g.entry.refused) return NotAnEntry("fit", *g.entry.refused);
    const std::optional<graph::FitRequest> request = graph::ParseFitModel(g.model);
    if (!request) {
      return util::Status::Error("fit: unknown model " + util::QuotedForTerminal(g.model) + " (" + kModels + ")");
    }
    return Chosen{graph::FitCommand{*g.entry.value, *request}, {}, false};
  }
};

struct AddGiven {
  std::string path, legend;
  WholeNumber x, y, plotKind, skip;
};

// "add PATH [--x N] [--y N] [--legend TEXT] [--plot-kind K] [--skip N]".
class AddPart : public CommandOf<AddGiven> {
 public:
  explicit AddPart(CLI::App& app)
      : CommandOf(app, "add", "append a data file to the table, a copy of the template (entry 0)") {
    AddGiven& g = given_;
    sub().add_option("PATH", g.path,
                     "the data file, a host path inside a drive (data/run1.dat) or a DOS path (A:\\DATA\\RUN1.DAT)");
    AddWholeNumber(sub(), "--x", g.x, "its X column, 0..99 (the template's: 1)")->type_name("N");
    AddWholeNumber(sub(), "--y", g.y, "its Y column, 0..99 (the template's: 2)")->type_name("N");
    sub().add_option("--legend", g.legend, "its legend, up to 29 bytes (the file's name)")->type_name("TEXT");
    AddWholeNumber(sub(), "--plot-kind", g.plotKind, "its plot kind, 0..35 (the template's: 0)")->type_name("K");
    AddWholeNumber(sub(), "--skip", g.skip,
                   "the lines before its data, such as a head line of names (the template's: 0)")
        ->type_name("N");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    const AddGiven& g = given_;
    if (g.path.empty()) return util::Status::Error("add needs the data file's PATH");
    const std::pair<const WholeNumber*, const char*> numbers[] = {
        {&g.x, "--x"}, {&g.y, "--y"}, {&g.plotKind, "--plot-kind"}, {&g.skip, "--skip"}};
    for (const auto& [number, option] : numbers) {
      if (number->refused) {
        return util::Status::Error(std::string("add: ") + option + " is a number, not " +
                                   util::QuotedForTerminal(*number->refused));
      }
    }
    AddCommand a;
    a.xColumn = g.x.value;
    a.yColumn = g.y.value;
    a.plotKind = g.plotKind.value;
    a.skipLines = g.skip.value;
    a.typedPath = g.path;
    if (!g.legend.empty()) {
      std::optional<std::string> legend = util::Utf8ToCp932Exact(g.legend);
      if (!legend) return util::Status::Error("add: the legend has a character that Shift-JIS lacks");
      a.legend = *legend;
    }
    return Chosen{std::move(a), {}, false};
  }
};

struct RemoveGiven {
  WholeNumber entry;
};

// "remove ENTRY"; whether the table holds it is the table's to say.
class RemovePart : public CommandOf<RemoveGiven> {
 public:
  explicit RemovePart(CLI::App& app)
      : CommandOf(app, "remove", "remove a data file from the table; the later ones move up") {
    AddWholeNumber(sub(), "ENTRY", given_.entry, "the entry, 1..20");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    const WholeNumber& entry = given_.entry;
    if (!entry.value) return NotAnEntry("remove", entry.refused.value_or(""));
    return Chosen{RemoveCommand{*entry.value}, {}, false};
  }
};

struct SaveGiven {
  std::string path;
};

// "save FILE.PRM|FILE.DPM".
class SavePart : public CommandOf<SaveGiven> {
 public:
  explicit SavePart(CLI::App& app)
      : CommandOf(app, "save", "write the tables as a version 5.3 parameter file (a DPM carries the data files)") {
    sub().add_option("FILE", given_.path, "FILE.PRM or FILE.DPM, a host path inside a drive or a DOS path");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    if (given_.path.empty()) return util::Status::Error("save needs FILE.PRM or FILE.DPM");
    if (util::Status named = ParamFileName("save", given_.path); !named.ok()) return named;
    return Chosen{SaveCommand{given_.path}, {}, false};
  }
};

struct ConvertGiven {
  std::string from, to;
};

// "convert OLD NEW".
class ConvertPart : public CommandOf<ConvertGiven> {
 public:
  explicit ConvertPart(CLI::App& app)
      : CommandOf(app, "convert",
                  "read a parameter file of version 5.0 to 5.3 and write it as version 5.3, "
                  "the state untouched (a DPM's files go to the work directory for a PRM)") {
    sub().add_option("OLD", given_.from, "the .PRM or .DPM file to read, a host or DOS path");
    sub().add_option("NEW", given_.to, "NEW.PRM or NEW.DPM, a host or DOS path");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    const ConvertGiven& g = given_;
    if (g.from.empty() || g.to.empty()) {
      return util::Status::Error("convert needs OLD and NEW (OLD.PRM NEW.PRM, or a .DPM)");
    }
    if (util::Status named = ParamFileName("convert", g.to); !named.ok()) return named;
    return Chosen{ConvertCommand{g.from, g.to}, {}, false};
  }
};

}  // namespace

std::unique_ptr<GrammarCommand> DumpGrammar(CLI::App& app) {
  return std::make_unique<PlainCommand>(app, "dump", "print every named table of the state as JSON",
                                        Chosen{DumpCommand{}, {}, false});
}

std::unique_ptr<GrammarCommand> SetGrammar(CLI::App& app) { return std::make_unique<SetPart>(app); }
std::unique_ptr<GrammarCommand> PlotGrammar(CLI::App& app) { return std::make_unique<PlotPart>(app); }
std::unique_ptr<GrammarCommand> FitGrammar(CLI::App& app) { return std::make_unique<FitPart>(app); }
std::unique_ptr<GrammarCommand> AddGrammar(CLI::App& app) { return std::make_unique<AddPart>(app); }
std::unique_ptr<GrammarCommand> RemoveGrammar(CLI::App& app) { return std::make_unique<RemovePart>(app); }
std::unique_ptr<GrammarCommand> SaveGrammar(CLI::App& app) { return std::make_unique<SavePart>(app); }
std::unique_ptr<GrammarCommand> ConvertGrammar(CLI::App& app) { return std::make_unique<ConvertPart>(app); }

}  // namespace host
