// kxhost: the stand-in for the plotting host on the command line.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/kxhost/fault_option.h"
#include "apps/kxhost/interactive_modes.h"
#include "host/add_ins.h"
#include "host/host_commands.h"
#include "host/host_runner.h"
#include "pc98/key_script.h"
#include "pc98/text_screen.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kxhost [--state FILE] [--drive X=DIR]... [--cwd DOSPATH] [--work-dir DOSPATH]\n"
    "              [--hires] [--no-mouse-driver] [--fault KIND=VALUE]... [COMMAND ...]\n"
    "commands:\n"
    "  run NAME [--keys SCRIPT] [--keys-file F] [--screen] [--attrs]\n"
    "  batch FILE             (- for standard input)\n"
    "  dump\n"
    "  set PATH=VALUE ...\n"
    "  plot [--out FILE.svg] [--text]\n"
    "  fit ENTRY MODEL        (MODEL: poly1..poly5, power, exp, log)\n"
    "  demo\n";

// Command-line words; "--opt=value" is read like "--opt value". The first
// problem found is kept and ends the parse.
class Args {
 public:
  Args(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) words_.emplace_back(argv[i]);
  }
  bool done() const { return !error_.empty() || next_ >= words_.size(); }
  const std::string& peek() const { return words_[next_]; }
  std::string take() { return words_[next_++]; }
  bool Flag(const std::string& name) {
    if (done() || words_[next_] != name) return false;
    ++next_;
    return true;
  }
  // The value of option `name`, given as "--name VALUE" or "--name=VALUE".
  std::optional<std::string> Value(const std::string& name) {
    if (done()) return std::nullopt;
    const std::string& w = words_[next_];
    if (w == name) {
      if (next_ + 1 >= words_.size()) {
        Fail(name + " needs a value");
        return std::nullopt;
      }
      next_ += 2;
      return words_[next_ - 1];
    }
    if (w.rfind(name + "=", 0) == 0) {
      ++next_;
      return w.substr(name.size() + 1);
    }
    return std::nullopt;
  }
  void Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
  }
  const std::string& error() const { return error_; }

 private:
  std::vector<std::string> words_;
  size_t next_ = 0;
  std::string error_;
};

std::optional<std::string> ReadAll(const std::string& path) {
  if (path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

std::optional<host::RunCommand> ParseRun(Args& args, const pc98::ScreenGeometry& g) {
  if (args.done()) {
    args.Fail("run needs an add-in name");
    return std::nullopt;
  }
  std::string name = args.take();
  host::RunCommand run;
  run.name = host::AddInName(name);
  if (run.name.empty()) {
    args.Fail("unknown add-in \"" + name + "\" (fft, calc, prmconv, fitlegend, color, key, mouse)");
    return std::nullopt;
  }
  std::optional<std::string> script, file;
  while (!args.done()) {
    if (auto v = args.Value("--keys")) {
      script = *v;
    } else if (auto f = args.Value("--keys-file")) {
      file = *f;
    } else if (args.Flag("--screen")) {
      run.screen = true;
    } else if (args.Flag("--attrs")) {
      run.attrs = true;
    } else if (!args.done()) {
      args.Fail("run: unknown option \"" + args.peek() + "\"");
    }
  }
  if (!args.error().empty()) return std::nullopt;
  if (script && file) {
    args.Fail("run: give --keys or --keys-file, not both");
    return std::nullopt;
  }
  if (file) {
    script = ReadAll(*file);
    if (!script) {
      args.Fail("cannot read the key script \"" + *file + "\"");
      return std::nullopt;
    }
  }
  pc98::KeyScript keys = pc98::ParseKeyScript(script.value_or(""), g);
  if (!keys.ok()) {
    args.Fail(keys.error);
    return std::nullopt;
  }
  run.script = std::move(keys.events);
  return run;
}

// What kxhost does besides the commands a host life runs.
enum class Mode { kCommands, kInteractive, kDemo };

// Fills `setup` from the words; answers false when kxhost must stop, with
// the reason in args.error() (or none for --help, which prints its own
// line). `mode` says whether the host's interactive screen or the demo
// takes over.
bool ParseCommandLine(Args& args, host::HostSetup& setup, int& status, Mode& mode) {
  while (!args.done() && args.peek().rfind("--", 0) == 0) {
    if (args.Flag("--help")) {
      std::cout << kUsage << kxhost::kFaultUsage;
      status = 0;
      return false;
    }
    if (auto v = args.Value("--state")) {
      setup.statePath = *v;
    } else if (auto d = args.Value("--drive")) {
      if (d->size() < 3 || (*d)[1] != '=') args.Fail("--drive " + *d + ": X=DIR expected");
      else setup.drives.emplace_back((*d)[0], d->substr(2));
    } else if (auto c = args.Value("--cwd")) {
      setup.cwd = *c;
    } else if (auto w = args.Value("--work-dir")) {
      setup.workDir = *w;
    } else if (args.Flag("--hires")) {
      setup.hiRes = true;
    } else if (args.Flag("--no-mouse-driver")) {
      setup.mouseDriver = false;
    } else if (auto f = args.Value("--fault")) {
      if (std::string why = kxhost::AddFault(*f, setup); !why.empty()) args.Fail(why);
    } else if (!args.done()) {
      args.Fail("unknown option \"" + args.peek() + "\"");
    }
  }
  status = host::kFailureStatus;
  if (!args.error().empty()) return false;
  const pc98::ScreenGeometry& g = setup.hiRes ? pc98::kHiResScreen : pc98::kNormalScreen;

  if (args.done()) {
    mode = Mode::kInteractive;
    return true;
  }
  std::string command = args.take();
  if (command == "run") {
    auto run = ParseRun(args, g);
    if (!run) return false;
    setup.commands.push_back(std::move(*run));
  } else if (command == "batch") {
    if (args.done()) {
      args.Fail("batch needs a file (- for standard input)");
      return false;
    }
    std::string file = args.take();
    if (!args.done()) {
      args.Fail("batch takes one file");
      return false;
    }
    std::optional<std::string> text = ReadAll(file);
    if (!text) {
      args.Fail("cannot read the batch file \"" + file + "\"");
      return false;
    }
    host::BatchParse batch = host::ParseBatch(*text, g);
    if (!batch.error.empty()) {
      args.Fail(batch.error);
      return false;
    }
    setup.commands = std::move(batch.commands);
  } else if (command == "dump") {
    if (!args.done()) {
      args.Fail("dump takes no arguments");
      return false;
    }
    setup.commands.push_back(host::DumpCommand{});
  } else if (command == "set") {
    host::SetCommand set;
    while (!args.done()) set.assignments.push_back(args.take());
    if (set.assignments.empty()) {
      args.Fail("set needs PATH=VALUE");
      return false;
    }
    setup.commands.push_back(std::move(set));
  } else if (command == "plot" || command == "fit") {
    std::vector<std::string> words;
    while (!args.done()) words.push_back(args.take());
    std::string why;
    if (command == "plot") {
      graph::PlotCommand plot;
      why = graph::ParsePlotCommand(words, plot);
      setup.commands.push_back(std::move(plot));
    } else {
      graph::FitCommand fit;
      why = graph::ParseFitCommand(words, fit);
      setup.commands.push_back(fit);
    }
    if (!why.empty()) {
      args.Fail(why);
      return false;
    }
  } else if (command == "demo") {
    if (!args.done()) {
      args.Fail("demo takes no arguments");
      return false;
    }
    mode = Mode::kDemo;
  } else {
    args.Fail("unknown command \"" + command + "\"");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args(argc, argv);
  host::HostSetup setup;
  int status = 0;
  Mode mode = Mode::kCommands;
  if (!ParseCommandLine(args, setup, status, mode)) {
    if (!args.error().empty()) std::cerr << "kxhost: " << args.error() << " (kxhost --help for usage)\n";
    return status;
  }
  if (mode == Mode::kInteractive) return kxhost::RunInteractiveHost(setup);
  if (mode == Mode::kDemo) return kxhost::RunDemo(setup);
  return host::RunHost(setup, std::cout, std::cerr);
}
