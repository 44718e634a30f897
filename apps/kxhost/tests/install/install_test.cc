// kxhost as it is installed: the prefix `cmake --install` fills, the man
// page and the bash completion, which must name what the help names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxResult;
using kxtest::Sh;

std::string Q(const fs::path& p) { return kxtest::ShellQuoted(p.string()); }

const fs::path kCompletion = fs::path(KX_SOURCE_DIR) / "apps/kxhost/kxhost.bash-completion";
const fs::path kManPage = fs::path(KX_SOURCE_DIR) / "apps/kxhost/kxhost.1";

TEST(KxhostInstallTest, AMovedInstallRunsTheDemoOnItsOwnSamplesAndHasItsManPage) {
  kxtest::KxhostFolder folder("install");
  const fs::path prefix = folder.dir() / "prefix";
  KxResult r = Sh(Q(KX_CMAKE) + " --install " + Q(KX_BINARY_DIR) + " --prefix " + Q(prefix));
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* file : {"bin/kxhost", "share/man/man1/kxhost.1.gz", "share/bash-completion/completions/kxhost",
                           "share/kurvex/samples/NOISE.DAT"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  // A file only the installed samples hold shows where the demo took them
  // from, once the whole prefix has moved.
  std::ofstream(prefix / "share/kurvex/samples/ONLYHERE.DAT") << "1 2\n";
  const fs::path moved = folder.dir() / "moved", work = folder.dir() / "work";
  fs::rename(prefix, moved);
  fs::create_directory(work);
  const std::string kxhost = "cd " + Q(work) + " && " + Q(moved / "bin/kxhost");

  r = Sh(kxhost + " demo </dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(work / "kx-demo/ONLYHERE.DAT"));
  EXPECT_TRUE(fs::exists(work / "kx-demo/$FFT$.DAT"));
  r = Sh(kxhost + " --state kx-demo/KURVEX.STA dump 2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(nlohmann::json::parse(r.out)["hostInfo"]["signature"], " Kurvex ");

  r = Sh("MANPATH=" + Q(moved / "share/man") + " MANWIDTH=80 man --warnings kxhost");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("EXIT STATUS"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

// The options and commands a --help lists.
struct HelpWords {
  std::vector<std::string> options, commands, positionals;
};
HelpWords HelpOf(const std::string& args) {
  const KxResult r = Sh(Q(KX_KXHOST) + " " + args + " --help");
  EXPECT_EQ(r.status, 0) << args;
  HelpWords words;
  std::istringstream in(r.out);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == ':') section = line;
    if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') continue;
    // "  -h,--help   ...", "  --state FILE   ...", "  run   ...": the first word.
    std::string word = line.substr(2, line.find(' ', 2) - 2);
    if (section == "Options:") words.options.push_back(word.substr(word.find("--")));
    if (section == "Subcommands:") words.commands.push_back(word);
    if (section == "Positionals:") words.positionals.push_back(word);
  }
  return words;
}

// A word as the man page's source spells it.
std::string Roff(const std::string& word) {
  std::string roff;
  for (char c : word) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

TEST(KxhostInstallTest, ManPageAndCompletionNameEveryOptionAndCommandTheHelpLists) {
  const std::string man = kxtest::ReadFile(kManPage);
  auto completion = [](const std::string& expression) {
    return Sh("bash -c " + kxtest::ShellQuoted(". " + Q(kCompletion) + " && echo " + expression)).out;
  };
  const std::string globals = completion("\"$_kxhost_global_options\""), commands = completion("\"$_kxhost_commands\"");
  auto hasWord = [](const std::string& list, const std::string& word) {
    return (" " + list.substr(0, list.find('\n')) + " ").find(" " + word + " ") != std::string::npos;
  };
  // An entry starts a line with the name in bold: .B name, .BI "name ...
  auto manHasEntry = [&man](const std::string& name) {
    for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "}) {
      for (const char* quote : {"", "\""}) {
        for (const char* after : {" ", "\"", "\n"}) {
          if (man.find(macro + std::string(quote) + Roff(name) + after) != std::string::npos) return true;
        }
      }
    }
    return false;
  };

  const HelpWords top = HelpOf("");
  ASSERT_FALSE(top.options.empty());
  ASSERT_FALSE(top.commands.empty());
  for (const std::string& o : top.options) {
    EXPECT_TRUE(hasWord(globals, o)) << o << " is not in the completion's global options";
    EXPECT_NE(man.find(Roff(o)), std::string::npos) << o << " is not in the man page";
  }
  for (const std::string& c : top.commands) {
    EXPECT_TRUE(hasWord(commands, c)) << c << " is not in the completion's commands";
    EXPECT_TRUE(manHasEntry(c)) << c << " has no entry in the man page";
    const std::string own = completion("\"$(_kxhost_command_options " + c + ")\"");
    const HelpWords help = HelpOf(c);
    for (const std::string& o : help.options) {
      EXPECT_TRUE(hasWord(own, o)) << c << " " << o << " is not in the completion";
      EXPECT_NE(man.find(Roff(o)), std::string::npos) << c << " " << o << " is not in the man page";
    }
    // Its arguments, in its entry: "PATH=VALUE" as its two words.
    const size_t entry = man.find(Roff(c) + " ", man.find(".SH COMMANDS"));
    for (const std::string& p : help.positionals) {
      for (const std::string& word : {p.substr(0, p.find('=')), p.substr(p.find('=') + 1)}) {
        EXPECT_NE(man.find(Roff(word), entry), std::string::npos) << c << " " << word << " is not in the man page";
      }
    }
  }
  // The batch lines, as batch --help names them.
  const KxResult batch = Sh(Q(KX_KXHOST) + " batch --help");
  const size_t from = batch.out.find("A line is one of: "), to = batch.out.find(", each");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << batch.out;
  std::istringstream lines(batch.out.substr(from + 18, to - from - 18));
  for (std::string line; std::getline(lines >> std::ws, line, ',');) {
    EXPECT_TRUE(manHasEntry(line)) << "batch line " << line << " has no entry in the man page";
  }
}

TEST(KxhostInstallTest, BashCompletesCommandsOptionsAddInsAndFiles) {
  kxtest::KxhostFolder folder("complete");
  std::ofstream(folder.dir() / "runs.txt") << "dump\n";
  fs::create_directory(folder.dir() / "data");
  // What a state and a save leave beside them while they run.
  for (const char* name : {"s.sta", ".s.sta.lock", ".s.sta.4242.tmp", "WORK.$$$", "WORK.PRM", ".hidden"}) {
    std::ofstream(folder.dir() / name) << "x";
  }
  struct Case {
    const char* words;  // the last word is the one completed
    const char* reply;
  } cases[] = {
      {"kxhost r", "remove run"},
      {"kxhost ru", "run"},
      {"kxhost d", "demo dump"},
      {"kxhost --s", "--state"},
      {"kxhost --hires run f", "fft fitlegend"},
      {"kxhost run fft --s", "--screen --screen-svg"},
      {"kxhost --state s plot --", "--help --out --text"},
      {"kxhost batch r", "runs.txt"},
      {"kxhost --state r", "runs.txt"},
      {"kxhost --state = r", "runs.txt"},
      {"kxhost --drive A = d", "data"},
      {"kxhost --drive A = data fit 3 po", "poly1 poly2 poly3 poly4 poly5 power"},
      {"kxhost --fault v", "vanish="},
      {"kxhost run fft --keys ", ""},
      {"kxhost c", "convert"},
      {"kxhost --state ", "WORK.PRM cases.sh data runs.txt s.sta"},
      {"kxhost --state .", ".hidden"},
      {"kxhost --state s.sta add ", "WORK.PRM cases.sh data runs.txt s.sta"},
      {"kxhost save W", "WORK.PRM"},
      {"kxhost plot W", "WORK.PRM"},
      {"kxhost convert WORK.PRM W", "WORK.PRM"},
      {"kxhost convert WORK.PRM NEW.PRM W", ""},
      {"kxhost add data ", ""},
  };
  std::string script = ". " + Q(kCompletion) + "\ncd " + Q(folder.dir()) + "\n";
  for (const Case& c : cases) {
    script += std::string("COMP_WORDS=(") + c.words + (std::string(c.words).back() == ' ' ? "''" : "") +
              "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kxhost; "
              "printf '%s\\n' \"$(printf '%s\\n' \"${COMPREPLY[@]}\" | sort | xargs)\"\n";
  }
  std::ofstream(folder.dir() / "cases.sh") << script;
  const KxResult r = Sh("bash " + Q(folder.dir() / "cases.sh"));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> replies = kxtest::Lines(r.out);
  ASSERT_EQ(replies.size(), std::size(cases)) << r.out;
  for (size_t i = 0; i < replies.size(); ++i) EXPECT_EQ(replies[i], cases[i].reply) << cases[i].words;
  EXPECT_EQ(Sh("bash -c " + kxtest::ShellQuoted(". " + Q(kCompletion) + " && complete -p kxhost")).out,
            "complete -F _kxhost kxhost\n");
}

}  // namespace

namespace {

// Messages that give a command name kxhost as it was typed, so the command
// runs as shown.
TEST(KxhostAsTypedTest, AUsageErrorPointsToTheHelpOfWhatWasTyped) {
  const struct {
    const char* args;
    const char* help;  // after kxhost
  } cases[] = {
      {" --bogus", " --help"},         {" nosuch", " --help"},  {" fit 1", " fit --help"},
      {" plot --out", " plot --help"}, {" run", " run --help"},
  };
  for (const auto& c : cases) {
    const KxResult r = Sh(Q(KX_KXHOST) + c.args);
    EXPECT_EQ(r.status, 125) << c.args;
    EXPECT_NE(r.out.find(std::string("(") + KX_KXHOST + c.help + " for usage)\n"), std::string::npos)
        << c.args << ": " << r.out;
  }
}

TEST(KxhostAsTypedTest, TheDemosClosingLineGivesACommandThatRuns) {
  if (Sh("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed (./kx installs it)";
  kxtest::KxhostFolder folder("demoline");
  const std::string socket = "kxdemo_" + folder.dir().filename().string();
  auto tmux = [&socket](const std::string& args) { return Sh("tmux -L " + socket + " -f /dev/null " + args); };
  struct Ender {
    std::function<void()> end;
    ~Ender() { end(); }
  } ender{[&tmux] { tmux("kill-server"); }};
  const std::string typed = KX_KXHOST;
  tmux("new-session -d -x 220 -y 30 -s kx " +
       kxtest::ShellQuoted("cd " + Q(folder.dir()) + " && LANG=C.UTF-8 " + Q(typed) + " demo; exec sleep 600"));
  auto waitFor = [&](const std::string& text) {
    for (int i = 0; i < 300; ++i) {
      if (tmux("capture-pane -p -t kx").out.find(text) != std::string::npos) return true;
      Sh("sleep 0.05");
    }
    return false;
  };
  ASSERT_TRUE(waitFor("Legend")) << tmux("capture-pane -p -t kx").out;
  tmux("send-keys -t kx q");
  ASSERT_TRUE(waitFor("(Y/N)")) << tmux("capture-pane -p -t kx").out;
  tmux("send-keys -t kx y");
  ASSERT_TRUE(waitFor("again with: ")) << tmux("capture-pane -p -t kx").out;
  const std::string screen = tmux("capture-pane -p -t kx").out;
  const size_t at = screen.find("again with: ") + 12;
  const std::string command = screen.substr(at, screen.find('\n', at) - at);
  EXPECT_EQ(command, typed + " --drive A=kx-demo/ --state kx-demo/KURVEX.STA");
  const KxResult again = Sh("cd " + Q(folder.dir()) + " && " + command + " dump");
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("\"fitKind\": 2"), std::string::npos);
}

}  // namespace
