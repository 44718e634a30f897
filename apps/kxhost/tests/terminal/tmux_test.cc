// The interactive host driven in a real terminal: kxhost in tmux, keys
// and mouse reports sent to it, its screen read back with capture-pane.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testing/file_text.h"
#include "testing/shell_command.h"
#include "testing/temp_folder.h"

namespace term {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using kxtest::ReadFile;
using kxtest::ShellQuoted;

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// kxhost in a tmux session of its own, on a folder with the noisy sample;
// `prepare` puts more into the folder before kxhost starts, and
// `launcher` (a command and its words) starts kxhost.
class TmuxHost {
 public:
  TmuxHost(int columns, int lines, bool withSample = true,
           const std::function<void(const fs::path&)>& prepare = nullptr, const std::string& launcher = "") {
    std::random_device rd;
    socket_ = "kxterm_" + std::to_string(getpid()) + "_" + std::to_string(rd());
    if (withSample) fs::copy_file(KX_SOURCE_DIR "/samples/NOISE.DAT", dir_ / "NOISE.DAT");
    if (prepare) prepare(dir_);
    // The shell around kxhost notes the terminal's modes before and after,
    // and outlives a Ctrl+C that ends kxhost.
    const std::string d = ShellQuoted(dir_.string());
    const std::string command = "trap true INT; stty -g > " + d + "/stty.before; LANG=C.UTF-8 " + launcher + " " +
                                ShellQuoted(KX_BINARY_DIR "/kxhost") + " --drive A=" + d + " --state " + d +
                                "/state.bin; echo $? > " + d + "/status.tmp; mv " + d + "/status.tmp " + d +
                                "/status; stty -g > " + d + "/stty.after; exec sleep 600";
    Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(lines) + " -s kx " +
         ShellQuoted(command));
  }
  ~TmuxHost() { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) const {
    std::string out;
    FILE* p = popen(("tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
  }
  std::string Screen() const { return Tmux("capture-pane -p -t kx"); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string s = Screen();
    for (size_t start = 0, nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.push_back(s.substr(start, nl - start));
    }
    return lines;
  }
  std::string Flag(const std::string& name) const {
    std::string v = Tmux("display -p -t kx " + ShellQuoted("#{" + name + "}"));
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  // Waits until the screen holds `text`; false after 15 s.
  bool WaitFor(const std::string& text) const {
    return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
  }
  bool WaitUntil(const std::function<bool()>& done) const {
    for (auto end = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return done();
  }
  // Keys by tmux's names, one after the other as a person types them.
  void Keys(const std::vector<std::string>& keys) const {
    for (const std::string& k : keys) {
      Tmux("send-keys -t kx " + k);
      std::this_thread::sleep_for(60ms);
    }
  }
  void Text(const std::string& bytes) const {
    Tmux("send-keys -t kx -l " + ShellQuoted(bytes));
    std::this_thread::sleep_for(60ms);
  }
  // Answers the FILENAME question with `name`; false when it never came.
  bool AnswerFileName(const std::string& name) const {
    if (!WaitFor("FILENAME")) return false;
    Text(name);
    Keys({"Enter"});
    return true;
  }
  // kxhost's process: the child of the pane's shell.
  pid_t HostPid() const {
    const std::string shell = Flag("pane_pid");
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::string stat = ReadFile(e.path() / "stat");
      size_t close = stat.rfind(')');
      if (close == std::string::npos || stat.find("(kxhost)") == std::string::npos) continue;
      int ppid = 0;
      if (std::sscanf(stat.c_str() + close + 2, "%*c %d", &ppid) == 1 && std::to_string(ppid) == shell) {
        return static_cast<pid_t>(std::stoi(name));
      }
    }
    return 0;
  }
  // CPU seconds (user + system) the process used so far.
  static double CpuSeconds(pid_t pid) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    unsigned long user = 0, system = 0;
    std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system);
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // The share of one core kxhost used while it waited for 3 s.
  double IdleLoad() const {
    pid_t pid = HostPid();
    if (pid == 0) return 1.0;
    double before = CpuSeconds(pid);
    std::this_thread::sleep_for(3s);
    return (CpuSeconds(pid) - before) / 3.0;
  }
  bool Ended() const { return fs::exists(dir_ / "status"); }
  std::string Status() const {
    std::string s = ReadFile(dir_ / "status");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // The terminal's row (from 1) and column of its cursor, shown or not.
  std::pair<int, int> Cursor() const { return {std::stoi(Flag("cursor_y")) + 1, std::stoi(Flag("cursor_x")) + 1}; }
  // The terminal is as the shell left it: the same modes, no alternate
  // screen, no mouse reports, a cursor.
  void ExpectRestored() const {
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "stty.after") && fs::file_size(dir_ / "stty.after") > 0; }));
    EXPECT_EQ(ReadFile(dir_ / "stty.after"), ReadFile(dir_ / "stty.before"));
    EXPECT_EQ(Flag("alternate_on"), "0");
    EXPECT_EQ(Flag("mouse_any_flag"), "0");
    EXPECT_EQ(Flag("mouse_sgr_flag"), "0");
    EXPECT_EQ(Flag("cursor_flag"), "1");
  }
  const fs::path& dir() const { return dir_; }

 private:
  std::string socket_;
  kxtest::TempFolder temp_{"term"};
  const fs::path dir_ = temp_.path();
};

// A process that has ended, whether or not its parent has taken its status.
bool ProcessEnded(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close + 1, 3, " Z ") == 0;
}

// kxhost beside the one in tmux: its status, its stdout and stderr.
std::pair<int, std::string> RunBeside(const std::string& args) {
  const kxtest::ShellResult r = kxtest::Sh(ShellQuoted(KX_BINARY_DIR "/kxhost") + " " + args);
  return {r.status, r.out};
}

// The row (from 1) of the first screen line that holds `text`, 0 if none.
int RowOf(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
  }
  return 0;
}

// A braille pattern other than the blank one (U+2801 .. U+28FF).
bool HasBraille(const std::string& s) {
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    const auto b = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
    if (b(i) == 0xE2 && b(i + 1) >= 0xA0 && b(i + 1) <= 0xA3 && !(b(i + 1) == 0xA0 && b(i + 2) == 0x80)) {
      return true;
    }
  }
  return false;
}

std::string Sgr(int button, int column, int row, bool release = false) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
         (release ? "m" : "M");
}

class TmuxTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed (./kx installs it)";
  }
};

TEST_P(TmuxTest, FftFromTheMenuThenAMouseClickWithMouseResidentThenQuit) {
  TmuxHost t(GetParam().first, GetParam().second);
  ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
  EXPECT_EQ(t.Flag("alternate_on"), "1");
  EXPECT_EQ(t.Flag("mouse_any_flag"), "1");  // every motion, no button needed
  EXPECT_EQ(t.Flag("mouse_sgr_flag"), "1");

  // FFT from the Run menu.
  t.Keys({"r"});
  ASSERT_TRUE(t.WaitFor("FFT       Fourier transform")) << t.Screen();
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitFor("入力ファイル名")) << t.Screen();
  // The item under FFT's cursor in English, where the terminal has room.
  if (GetParam().second > 25) {
    EXPECT_TRUE(t.WaitFor("FFT: Execute: read up to 1024 points")) << t.Screen();
  }
  EXPECT_LT(t.IdleLoad(), 0.02) << "FFT's menu waits without burning CPU";

  // The sample through the file selector, column 2, range 1, real data.
  t.Keys({"Home", "Enter"});
  ASSERT_TRUE(t.WaitFor("FILENAME")) << t.Screen();
  t.Keys({"S-Home"});
  t.Text("N*.DAT");
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitFor("A:\\N*.DAT")) << t.Screen();
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitFor(":NOISE.DAT")) << t.Screen();
  t.Keys({"Down", "Down", "Enter", "S-Home", "2", "Enter", "Down", "Down", "Enter", "1", "Enter", "Down", "Down",
          "Down", "Down", "Enter"});
  ASSERT_TRUE(t.WaitFor("　実数")) << t.Screen();
  t.Keys({"Down", "Enter"});
  ASSERT_TRUE(t.WaitFor("FFT: exit code 0")) << t.Screen();

  // The three new entries in the data-file window.
  std::vector<std::string> lines = t.Lines();
  const char* legends[] = {"実数部", "虚数部", "絶対値"};
  for (int k = 1; k <= 3; ++k) {
    int row = RowOf(lines, " " + std::to_string(k) + " A:\\$FFT$.DAT");
    ASSERT_GT(row, 0) << t.Screen();
    EXPECT_NE(lines[static_cast<size_t>(row - 1)].find(legends[k - 1]), std::string::npos);
  }
  EXPECT_GT(RowOf(lines, "3/20"), 0);

  // Plot ("p" on the bar) shows their graph over the terminal until a key.
  t.Keys({"p"});
  ASSERT_TRUE(t.WaitUntil([&] { return HasBraille(t.Screen()); })) << t.Screen();
  EXPECT_EQ(t.Screen().find("Work directory"), std::string::npos);
  EXPECT_NE(t.Screen().find("絶対値"), std::string::npos) << "the legend line";
  t.Keys({"Escape"});
  ASSERT_TRUE(t.WaitFor("Plot: 3 data file(s)")) << t.Screen();
  EXPECT_FALSE(HasBraille(t.Screen()));
  EXPECT_GT(RowOf(t.Lines(), "3/20"), 0);

  // MOUSE stays resident; then FFT's menu is worked with a click.
  t.Keys({"r", "m", "Enter"});
  ASSERT_TRUE(t.WaitFor("MOUSE: exit code 0 (resident")) << t.Screen();
  t.Keys({"r"});
  ASSERT_TRUE(t.WaitFor("FFT       Fourier transform")) << t.Screen();
  t.Keys({"Home", "Enter"});  // the menu opens on the item chosen last
  ASSERT_TRUE(t.WaitFor("入力ファイル名")) << t.Screen();
  EXPECT_LT(t.IdleLoad(), 0.02) << "the wait with MOUSE resident";
  const int abort = RowOf(t.Lines(), "中　　止");
  ASSERT_GT(abort, 0);
  t.Text(Sgr(35, 24, abort));  // the mouse moves there, no button held
  std::this_thread::sleep_for(300ms);
  t.Text(Sgr(0, 24, abort));
  t.Text(Sgr(0, 24, abort, true));
  ASSERT_TRUE(t.WaitUntil([&] {
    std::string s = t.Screen();
    return s.find("FFT: exit code 0") != std::string::npos && s.find("入力ファイル名") == std::string::npos;
  })) << t.Screen();
  EXPECT_GT(RowOf(t.Lines(), "3/20"), 0) << "the click chose 中止, not 実行";

  t.Keys({"F10", "q"});
  ASSERT_TRUE(t.WaitFor("Quit Kurvex? (Y/N)")) << t.Screen();
  t.Keys({"y"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
  EXPECT_EQ(t.Status(), "0");
  t.ExpectRestored();
  EXPECT_EQ(fs::file_size(t.dir() / "state.bin"), 65536u);
}

// The lines of the graph that hold its dots.
std::vector<std::string> GraphRows(const std::vector<std::string>& lines) {
  std::vector<std::string> rows;
  for (const std::string& l : lines) {
    if (HasBraille(l)) rows.push_back(l);
  }
  return rows;
}

TEST_P(TmuxTest, OpenEditFixTheAxisPlotSaveADpmAndLoadItInAFreshHost) {
  std::vector<std::string> graph;
  const kxtest::TempFolder kept("walk");
  const fs::path dpm = kept / "WORK.DPM";
  {
    TmuxHost t(GetParam().first, GetParam().second);
    ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
    // File > Open data file: the name typed over the mask.
    const bool roomForHelp = GetParam().second > 25;
    if (roomForHelp) {
      EXPECT_TRUE(t.WaitFor("Up/Down choose a data file")) << t.Screen();
    }
    t.Keys({"f"});
    ASSERT_TRUE(t.WaitFor("Open data file")) << t.Screen();
    // Below the PC-98 screen, when there is room: what the item does.
    if (roomForHelp) {
      EXPECT_TRUE(t.WaitFor("Open data file: add a data file to the table")) << t.Screen();
    } else {
      EXPECT_EQ(t.Screen().find("Open data file: add"), std::string::npos);
    }
    t.Keys({"o"});
    ASSERT_TRUE(t.AnswerFileName("NOISE.DAT")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("File: entry 1 A:\\NOISE.DAT")) << t.Screen();
    // Data: the Y expression and plot kind 2.
    t.Keys({"d", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(t.WaitFor("Y EXPRESSION")) << t.Screen();
    t.Text("%02*2");
    t.Keys({"Enter", "Down", "Down", "Enter", "Down", "Down", "Enter"});
    ASSERT_TRUE(t.WaitFor("Plot kind    : 2 C: Spline")) << t.Screen();
    EXPECT_NE(t.Screen().find("Y expression : %02*2"), std::string::npos) << t.Screen();
    t.Keys({"Escape"});
    // Axis > X: fixed, from 0 to 0.5.
    t.Keys({"a", "x", "Enter", "Down", "Enter"});
    ASSERT_TRUE(t.WaitFor("LOW END")) << t.Screen();
    t.Text("0");
    t.Keys({"Enter", "Down", "Enter"});
    ASSERT_TRUE(t.WaitFor("HIGH END")) << t.Screen();
    t.Text("0.5");
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor("High end  : 5.000000E-0001")) << t.Screen();
    // Esc goes back to the Axis list, a second one closes it.
    // Back on the bar, the message just posted is in sight (a 24-row
    // terminal hides the bar for it until the next key).
    t.Keys({"Escape", "Escape"});
    ASSERT_TRUE(t.WaitFor("Axis: X axis (bottom) fixed")) << t.Screen();
    t.Keys({"Escape"});
    // Plot.
    t.Keys({"p"});
    ASSERT_TRUE(t.WaitUntil([&] { return HasBraille(t.Screen()); })) << t.Screen();
    graph = GraphRows(t.Lines());
    t.Keys({"Escape"});
    ASSERT_TRUE(t.WaitFor("Plot: 1 data file(s)")) << t.Screen();
    // File > Save parameter file: a DPM.
    t.Keys({"f", "s"});
    ASSERT_TRUE(t.AnswerFileName("WORK.DPM")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("File: saved A:\\WORK.DPM")) << t.Screen();
    t.Keys({"q", "y"});
    ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
    EXPECT_EQ(t.Status(), "0");
    fs::copy_file(t.dir() / "WORK.DPM", dpm, fs::copy_options::overwrite_existing);
  }

  // A fresh host in a folder that holds the DPM alone.
  TmuxHost t(GetParam().first, GetParam().second, false);
  fs::copy_file(dpm, t.dir() / "WORK.DPM");
  fs::remove(dpm);
  ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
  t.Keys({"f", "l"});
  ASSERT_TRUE(t.AnswerFileName("WORK.DPM")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Really? (Y/N)")) << t.Screen();
  t.Keys({"y"});
  ASSERT_TRUE(t.WaitFor("PRMCONV: exit code 0")) << t.Screen();
  EXPECT_TRUE(fs::exists(t.dir() / "NOISE.DAT"));
  const std::vector<std::string> lines = t.Lines();
  EXPECT_GT(RowOf(lines, " 1 A:\\NOISE.DAT"), 0) << t.Screen();
  EXPECT_GT(RowOf(lines, "Plot kind 2 C: Spline"), 0) << t.Screen();
  EXPECT_GT(RowOf(lines, "Y=%02*2"), 0) << t.Screen();
  EXPECT_GT(RowOf(lines, "1/20"), 0) << t.Screen();
  t.Keys({"p"});
  ASSERT_TRUE(t.WaitUntil([&] { return HasBraille(t.Screen()); })) << t.Screen();
  EXPECT_EQ(GraphRows(t.Lines()), graph) << t.Screen();
  t.Keys({"Escape", "q", "y"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
  EXPECT_EQ(t.Status(), "0");
}

// A state holding NOISE.DAT as entry 1, made before the host starts.
void AddNoiseToState(const fs::path& dir) {
  const auto [status, out] = RunBeside("--drive A=" + ShellQuoted(dir.string()) + " --state " +
                                       ShellQuoted((dir / "state.bin").string()) + " add NOISE.DAT");
  ASSERT_EQ(status, 0) << out;
}

struct FileStamp {
  std::string bytes;
  ino_t inode = 0;
  int64_t modified = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp StampOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  return {ReadFile(p), st.st_ino, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TEST_P(TmuxTest, CtrlCAsksAsQuitDoesAndCtrlCAtTheQuestionEndsWithoutSaving) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Y to the question" : "Ctrl+C at the question");
    TmuxHost t(GetParam().first, GetParam().second, true, AddNoiseToState);
    const fs::path state = t.dir() / "state.bin";
    const FileStamp before = StampOf(state);
    ASSERT_FALSE(before.bytes.empty());
    ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();

    // In the host's pull-down: asked over it, and after N it goes on.
    t.Keys({"r"});
    ASSERT_TRUE(t.WaitFor("FFT       Fourier transform")) << t.Screen();
    t.Keys({"C-c"});
    ASSERT_TRUE(t.WaitFor("Quit Kurvex? (Y/N)")) << t.Screen();
    EXPECT_NE(t.Screen().find("FITLEGEND Fit result"), std::string::npos) << t.Screen();
    t.Keys({"n"});
    ASSERT_TRUE(t.WaitUntil([&] { return t.Screen().find("Quit Kurvex?") == std::string::npos; }));
    EXPECT_NE(t.Screen().find("FFT       Fourier transform"), std::string::npos) << t.Screen();

    // Inside FFT: FFT stops first, then the host asks.
    t.Keys({"Home", "Enter"});
    ASSERT_TRUE(t.WaitFor("入力ファイル名")) << t.Screen();
    t.Keys({"C-c"});
    ASSERT_TRUE(t.WaitFor("FFT: stopped by Ctrl+C")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("Quit Kurvex? (Y/N)")) << t.Screen();
    EXPECT_EQ(t.Screen().find("入力ファイル名"), std::string::npos) << t.Screen();
    t.Keys({"n"});
    ASSERT_TRUE(t.WaitUntil([&] { return t.Screen().find("Quit Kurvex?") == std::string::npos; }));
    EXPECT_FALSE(t.Ended());

    // Work to keep or to lose: CALC's data file.
    t.Keys({"r", "c", "Enter"});
    ASSERT_TRUE(t.WaitFor("ファイル名: $CALC$.DAT")) << t.Screen();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor("CALC: exit code 0")) << t.Screen();
    t.Keys({"C-c"});
    ASSERT_TRUE(t.WaitFor("Quit Kurvex? (Y/N)")) << t.Screen();
    t.Keys({yes ? "y" : "C-c"});
    ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
    t.ExpectRestored();
    EXPECT_FALSE(fs::exists(t.dir() / ".state.bin.lock"));
    const bool untouched = StampOf(state) == before;
    const auto [dumped, json] = RunBeside("--state " + ShellQuoted(state.string()) + " dump");
    ASSERT_EQ(dumped, 0) << json;
    const int count = nlohmann::json::parse(json)["dataFileTable"]["count"];
    if (yes) {
      EXPECT_EQ(t.Status(), "0");
      EXPECT_EQ(count, 2);
    } else {
      // At once, in one line, the state file as it was, and as SIGINT ends
      // a process (kill -INT's status).
      EXPECT_EQ(t.Status(), "130");
      EXPECT_TRUE(t.WaitFor("kxhost: Ctrl+C at the quit question: the host ended without saving")) << t.Screen();
      EXPECT_EQ(count, 1);
      EXPECT_TRUE(untouched) << "the state file was written";
    }
  }
}

TEST_P(TmuxTest, AViewportARowShortFollowsTheCursorAndTheWindow) {
  const auto [columns, rows] = GetParam();
  TmuxHost t(columns, rows);
  ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
  const std::string bar = " Kurvex  File   Data   Plot   Curve  Axis   Legend Run    Quit";
  std::vector<std::string> lines = t.Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(rows));
  if (rows >= 25) {
    // The whole screen, no mark.
    EXPECT_EQ(lines[0], bar);
    EXPECT_EQ(t.Screen().find("▲"), std::string::npos);
    EXPECT_EQ(t.Screen().find("▼"), std::string::npos);
    return;
  }
  // The data files: the status line in sight, the bar above it hidden.
  EXPECT_EQ(RowOf(lines, "Work directory: A:\\"), rows);
  EXPECT_NE(lines[0].find("Enter/F10 menu"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("▲"), std::string::npos) << lines[0];
  // On the bar: the bar in sight, the status line hidden.
  t.Keys({"F10"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Lines().front() == bar; })) << t.Screen();
  lines = t.Lines();
  EXPECT_NE(lines.back().find("▼"), std::string::npos) << lines.back();
  EXPECT_EQ(RowOf(lines, "Work directory"), 0);
  // A message the last key posted is in sight until the next key moves on
  // the bar (Data with no file says what to do).
  t.Keys({"Right", "Enter"});
  ASSERT_TRUE(t.WaitFor("Data: no data file; File opens one")) << t.Screen();
  EXPECT_EQ(RowOf(t.Lines(), "Data: no data file"), rows);
  t.Keys({"Left"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Lines().front() == bar; })) << t.Screen();
  // A pull-down keeps its bar; the line editor's cursor is in sight.
  t.Keys({"f"});
  ASSERT_TRUE(t.WaitFor("Open data file")) << t.Screen();
  EXPECT_EQ(t.Lines().front(), bar);
  t.Keys({"o"});
  ASSERT_TRUE(t.WaitFor("FILENAME")) << t.Screen();
  EXPECT_EQ(t.Flag("cursor_flag"), "1");
  EXPECT_EQ(t.Cursor().first, RowOf(t.Lines(), "FILENAME") + 1) << t.Screen();
  t.Keys({"Escape", "Escape", "Escape", "q", "y"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
  EXPECT_EQ(t.Status(), "0");
}

// A file of 200 points a fit of degree four draws closely.
void AddLineData(const fs::path& dir) {
  std::ofstream f(dir / "LINE.DAT", std::ios::binary);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 0.05);
  for (int i = 0; i < 200; ++i) {
    const double x = i / 20.0;
    f << x << " " << 1 + 2 * x - 0.3 * x * x + 0.01 * x * x * x + noise(random) << "\r\n";
  }
}

TEST_P(TmuxTest, StatusAndHelpLinesTakeTheTerminalsWholeWidth) {
  const auto [columns, rows] = GetParam();
  TmuxHost t(columns, rows, true, AddLineData);
  ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
  t.Keys({"f", "o"});
  ASSERT_TRUE(t.AnswerFileName("LINE.DAT")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("File: entry 1 A:\\LINE.DAT")) << t.Screen();
  t.Keys({"c", "4"});
  ASSERT_TRUE(t.WaitFor("fit 1 poly4: fitKind 4")) << t.Screen();
  const std::vector<std::string> lines = t.Lines();
  const int status = RowOf(lines, "fit 1 poly4");
  if (columns <= 80) {
    // The PC-98's own row, as far as it holds.
    EXPECT_EQ(t.Screen().find(", 200 points"), std::string::npos) << t.Screen();
    EXPECT_EQ(RowOf(lines, "Up/Down choose"), 0) << "no row to spare";
    return;
  }
  // The whole of it, from the status row on, the work directory too.
  const std::string& row = lines[static_cast<size_t>(status - 1)];
  EXPECT_NE(row.find(", r 0.99"), std::string::npos) << t.Screen();
  EXPECT_NE(row.find(", 200 points"), std::string::npos) << t.Screen();
  EXPECT_GT(RowOf(lines, "directory: A:\\"), status - 1) << t.Screen();
  // The help line below it at the terminal's width, broken between words.
  const std::string help =
      "Up/Down choose a data file, Enter or F10 the menu bar; F File, D Data, P Plot, C Curve, A Axis, "
      "L Legend, R Run an add-in, Q Quit";
  const int first = RowOf(lines, "Up/Down choose");
  ASSERT_GT(first, status) << t.Screen();
  std::string joined = lines[static_cast<size_t>(first - 1)];
  while (!joined.empty() && joined.back() == ' ') joined.pop_back();
  EXPECT_EQ(help[joined.size()], ' ') << joined;
  EXPECT_EQ(joined + " " + lines[static_cast<size_t>(first)].substr(0, help.size() - joined.size() - 1), help);
  t.Keys({"q", "y"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
}

TEST_P(TmuxTest, PlotAndCurveOfAFileThatWentSayWhyAndTheHostGoesOn) {
  TmuxHost t(GetParam().first, GetParam().second);
  ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
  t.Keys({"f", "o"});
  ASSERT_TRUE(t.AnswerFileName("NOISE.DAT")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("File: entry 1 A:\\NOISE.DAT")) << t.Screen();
  fs::remove(t.dir() / "NOISE.DAT");
  // Nothing to draw: no graph, and the line says why.
  t.Keys({"p"});
  ASSERT_TRUE(t.WaitFor("Plot: nothing to draw: entry 1: A:\\NOISE.DAT: cannot be read")) << t.Screen();
  t.Keys({"c", "2"});
  ASSERT_TRUE(t.WaitFor("fit 1 poly2: A:\\NOISE.DAT: cannot be read")) << t.Screen();
  t.Keys({"q", "y"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
  EXPECT_EQ(t.Status(), "0");
  t.ExpectRestored();
}

// The terminals a person has: the usual 80 x 24 (a viewport a row short
// of the PC-98 screen), the screen's own 80 x 25, and a large one.
INSTANTIATE_TEST_SUITE_P(Sizes, TmuxTest,
                         ::testing::Values(std::make_pair(80, 24), std::make_pair(80, 25), std::make_pair(120, 40)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

class TmuxTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed (./kx installs it)";
  }
};

TEST_F(TmuxTerminalTest, TooSmallAsksToEnlargeSwallowsKeysButCtrlCAndCarriesOnWhenLargeEnough) {
  TmuxHost t(50, 20);
  ASSERT_TRUE(t.WaitFor("Please enlarge the terminal to 80 x 24 (now 50 x")) << t.Screen();
  const std::vector<std::string> lines = t.Lines();
  EXPECT_EQ(lines[1], "20).") << t.Screen();  // wrapped, not cut
  EXPECT_EQ(lines[2], "端末を 80 x 24 以上に広げてください。") << t.Screen();
  // Keys do nothing behind the request: not Quit, not a menu. Ctrl+C
  // still asks, and the question is there once the terminal is large.
  t.Keys({"q", "y", "r", "Down", "Enter"});
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(t.Ended());
  t.Keys({"C-c"});
  t.Tmux("resize-window -t kx -x 80 -y 24");
  ASSERT_TRUE(t.WaitFor("Quit Kurvex? (Y/N)")) << t.Screen();
  EXPECT_EQ(t.Screen().find("Fourier transform"), std::string::npos) << t.Screen();
  t.Keys({"n"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Screen().find("Quit Kurvex?") == std::string::npos; }));
  t.Tmux("resize-window -t kx -x 70 -y 23");
  ASSERT_TRUE(t.WaitFor("Please enlarge the terminal to 80 x 24 (now 70 x 23).")) << t.Screen();
  t.Tmux("resize-window -t kx -x 80 -y 25");
  ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
  EXPECT_EQ(t.Lines().front(), " Kurvex  File   Data   Plot   Curve  Axis   Legend Run    Quit");
  t.Keys({"q", "y"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
  EXPECT_EQ(t.Status(), "0");
}

TEST_F(TmuxTerminalTest, SignalsEndItAtOnceAndGiveTheTerminalBack) {
  // SIGINT from outside ends kxhost as SIGTERM does, without a question or
  // a save; the fatal ones give the terminal back before the process dies.
  for (const int sig : {SIGINT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
    SCOPED_TRACE(strsignal(sig));
    TmuxHost t(80, 25, true, AddNoiseToState);
    const FileStamp before = StampOf(t.dir() / "state.bin");
    ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
    t.Keys({"r"});  // inside a menu
    ASSERT_TRUE(t.WaitFor("FFT       Fourier transform")) << t.Screen();
    const pid_t pid = t.HostPid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
    EXPECT_EQ(t.Status(), std::to_string(128 + sig));
    t.ExpectRestored();
    EXPECT_TRUE(StampOf(t.dir() / "state.bin") == before);
  }
}

TEST_F(TmuxTerminalTest, TheHostHoldsItsStateAndAHangUpSavesItAsQuitDoes) {
  struct Case {
    const char* name;
    bool closeTerminal;  // else SIGHUP with the terminal still there
    bool inAddIn;        // FFT's menu open at the time
  } cases[] = {
      {"SIGHUP in the host's screen", false, false},
      {"SIGHUP in FFT", false, true},
      {"closed terminal in the host's screen", true, false},
      {"closed terminal in FFT", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxHost t(80, 25);
    const std::string state = ShellQuoted((t.dir() / "state.bin").string());
    ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
    // CALC registers its data file with the host.
    t.Keys({"r", "c", "Enter"});
    ASSERT_TRUE(t.WaitFor("ファイル名: $CALC$.DAT")) << t.Screen();
    t.Keys({"Enter"});
    ASSERT_TRUE(t.WaitFor("CALC: exit code 0")) << t.Screen();
    const pid_t pid = t.HostPid();
    ASSERT_GT(pid, 0);
    const auto [status, out] = RunBeside("--state " + state + " --wait 0 set fitResult.fitKind=3");
    EXPECT_EQ(status, 125);
    EXPECT_NE(out.find("is held by process " + std::to_string(pid) + " "), std::string::npos) << out;
    // Looking does not wait: a dump beside it shows the state as last saved.
    const auto [looked, shown] = RunBeside("--state " + state + " --wait 0 dump");
    EXPECT_EQ(looked, 0) << shown;
    if (c.inAddIn) {
      t.Keys({"r", "Home", "Enter"});
      ASSERT_TRUE(t.WaitFor("入力ファイル名")) << t.Screen();
    }

    if (c.closeTerminal) {
      t.Tmux("kill-session -t kx");
    } else {
      kill(pid, SIGHUP);
    }
    ASSERT_TRUE(t.WaitUntil([&] { return ProcessEnded(pid); }));
    if (!c.closeTerminal) {
      ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
      EXPECT_EQ(t.Status(), "0");
      t.ExpectRestored();
    }
    const auto [dumped, json] = RunBeside("--state " + state + " dump");
    ASSERT_EQ(dumped, 0) << json;
    const nlohmann::json dump = nlohmann::json::parse(json);
    EXPECT_EQ(dump["dataFileTable"]["count"], 1);
    EXPECT_EQ(dump["dataFileTable"]["entries"][1]["path"], "A:\\$CALC$.DAT");
    for (const fs::directory_entry& e : fs::directory_iterator(t.dir())) {
      EXPECT_NE(e.path().filename().string().rfind(".state.bin", 0), 0u) << "left: " << e.path();
    }
  }
}

// Twenty entries of one file of 500,000 lines, each drawing the 40th sine
// of the sine of its Y: a read of seconds on one CPU.
void AddLongReadToState(const fs::path& dir) {
  {
    std::ofstream f(dir / "LONG.DAT", std::ios::binary);
    for (int i = 0; i < 500000; ++i) f << i << ' ' << (i % 1000) << '\n';
  }
  std::string sine = "%02";
  for (int i = 0; i < 40; ++i) sine = "SIN(" + sine + ")";
  std::string args = "set dataFileTable.count=20";
  for (int k = 1; k <= 20; ++k) {
    const std::string e = " dataFileTable.entries[" + std::to_string(k) + "].";
    args += e + "path=A:\\LONG.DAT" + e + "xColumn=1" + e + "yColumn=2" + e + "entryStepLines=1" + e +
            "entryFinalLine=-1" + e + "yExpression=" + ShellQuoted(sine);
  }
  const auto [status, out] = RunBeside("--drive A=" + ShellQuoted(dir.string()) + " --state " +
                                       ShellQuoted((dir / "state.bin").string()) + " " + args);
  ASSERT_EQ(status, 0) << out;
}

// One CPU this process may use, for a child held to it.
int OneAllowedCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) return cpu;
  }
  return 0;
}

TEST_F(TmuxTerminalTest, CtrlCStopsALongPlotReadAndAsksAtOnce) {
  TmuxHost t(80, 24, false, AddLongReadToState, "taskset -c " + std::to_string(OneAllowedCpu()));
  ASSERT_TRUE(t.WaitFor("Work directory: A:\\")) << t.Screen();
  // N: the host goes on, nothing drawn.
  t.Keys({"p"});
  ASSERT_TRUE(t.WaitFor("Esc stops")) << t.Screen();
  t.Keys({"C-c"});
  ASSERT_TRUE(t.WaitFor("Quit Kurvex? (Y/N)")) << t.Screen();
  EXPECT_NE(t.Screen().find("Plot: stopped by Ctrl+C, nothing drawn"), std::string::npos) << t.Screen();
  t.Keys({"n"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Screen().find("Quit Kurvex?") == std::string::npos; })) << t.Screen();
  EXPECT_NE(t.Screen().find("Plot: stopped by Ctrl+C, nothing drawn"), std::string::npos) << t.Screen();
  EXPECT_FALSE(t.Ended());
  // Y: as Quit.
  t.Keys({"p"});
  ASSERT_TRUE(t.WaitFor("Esc stops")) << t.Screen();
  t.Keys({"C-c"});
  ASSERT_TRUE(t.WaitFor("Quit Kurvex? (Y/N)")) << t.Screen();
  t.Keys({"y"});
  ASSERT_TRUE(t.WaitUntil([&] { return t.Ended(); })) << t.Screen();
  EXPECT_EQ(t.Status(), "0");
  t.ExpectRestored();
}

}  // namespace
}  // namespace term
