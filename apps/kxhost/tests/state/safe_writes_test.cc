// Every file kxhost writes on the host side, written safely: links planted
// at its names, two saves of one target, a full disk, a file-size limit;
// the commands that only read a state, which leave it as it was and never
// wait; a state of another version. The first line of each test says what
// the user sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;
using kxtest::ReadFile;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What of a file a command that only reads it must leave as it was.
struct FileStamp {
  ino_t ino = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  long mtime = 0, mtimeNs = 0, ctime = 0, ctimeNs = 0;
  std::string bytes;

  static FileStamp Of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return {st.st_ino,          st.st_uid,         st.st_gid,          st.st_mode, st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec, ReadFile(p)};
  }
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A folder with a state and one data file in its table.
class SafeWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.CreateState();
    WriteFile(folder_.file("ONE.DAT"), "1 2\r\n2 4\r\n3 9\r\n");
    ASSERT_EQ(Run({"add", "ONE.DAT"}).status, 0);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(folder_.dir(), fs::perms::owner_all, ec);
  }
  KxResult Run(const std::vector<std::string>& args, const std::string& stateName = "state.bin") const {
    return folder_.Run(args, stateName);
  }
  // kxhost in a shell that first runs `before` (a ulimit).
  KxResult RunAfter(const std::string& before, const std::vector<std::string>& args) const {
    std::string text = before + " && " + kxtest::ShellQuoted(KX_KXHOST) + " --state " +
                       kxtest::ShellQuoted(folder_.state().string()) + " --drive " +
                       kxtest::ShellQuoted("A=" + folder_.drive().string());
    for (const std::string& a : args) text += " " + kxtest::ShellQuoted(a);
    return kxtest::Sh(text);
  }

  KxhostFolder folder_{"writes", "drive"};
};

TEST_F(SafeWritesTest, NoLinkPlantedAtANameKxhostWritesIsWrittenThrough) {
  // Each write replaces the link with its own file, or is refused in one line; the victim stays.
  const fs::path victim = folder_.dir() / "victim";
  const fs::path made = folder_.dir() / "made";  // where a dangling link points
  const fs::path lock = folder_.dir() / ".state.bin.lock";
  const std::string svg = (folder_.dir() / "P.SVG").string(), png = (folder_.dir() / "G.PNG").string(),
                    screen = (folder_.dir() / "S.SVG").string();
  struct Case {
    const char* what;
    fs::path link;  // planted at this name
    bool dangling;  // else it leads to the victim
    std::vector<std::string> args;
    int status;        // -1: 0 or 125, as the drive allows
    const char* says;  // in the output, when refused
  } cases[] = {
      {"the lock", lock, false, {"set", "fitResult.fitKind=2"}, 125, "is a symbolic link; kxhost does not follow it"},
      {"the lock, dangling", lock, true, {"set", "fitResult.fitKind=2"}, 125, "is a symbolic link"},
      {"the old work file of a DPM", folder_.file("OUT.$$$"), false, {"save", "OUT.DPM"}, 0, ""},
      {"a DPM", folder_.file("LINK.DPM"), false, {"save", "LINK.DPM"}, -1, ""},
      {"a PRM, dangling", folder_.file("NEW.PRM"), true, {"save", "NEW.PRM"}, -1, ""},
      {"plot --out", svg, false, {"plot", "--out", svg}, 0, ""},
      {"plot --out, dangling", png, true, {"plot", "--out", png}, 0, ""},
      {"--screen-svg", screen, false, {"host", "--keys", "qy", "--screen-svg", screen}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(victim, "precious");
    fs::create_symlink(c.dangling ? made : victim, c.link);
    const std::vector<uint8_t> state = folder_.StateBytes();
    const KxResult r = Run(c.args);
    if (c.status >= 0) {
      EXPECT_EQ(r.status, c.status) << r.out;
    } else {
      EXPECT_TRUE(r.status == 0 || r.status == 125) << r.out;
    }
    if (r.status != 0) {
      EXPECT_TRUE(Has(r.out, c.says)) << r.out;
      EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << r.out;
      EXPECT_EQ(folder_.StateBytes(), state);
    } else {
      // The file written is the link's name (replaced by a file of its own), or the DPM beside the old work file.
      const fs::path written = c.link.extension() == ".$$$" ? folder_.file("OUT.DPM") : c.link;
      EXPECT_FALSE(fs::is_symlink(written));
      EXPECT_GT(fs::file_size(written), 0u);
    }
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(fs::exists(made));
    fs::remove(c.link);
  }
  // A file of the user's own where the writer once put its work file.
  WriteFile(folder_.file("F.$$$"), "mine");
  ASSERT_EQ(Run({"save", "F.PRM"}).status, 0);
  EXPECT_EQ(ReadFile(folder_.file("F.$$$")), "mine");
}

TEST_F(SafeWritesTest, TwoSavesOfOneTargetLeaveOneOfThemWhole) {
  // Two hosts saving OUT.DPM at once: the file is one of the two DPMs, every round.
  WriteFile(folder_.file("BIG.DAT"), std::string(20000, '1') + "\r\n");
  ASSERT_EQ(Run({"set", "fitResult.fitKind=-1"}, "b.bin").status, 0);
  ASSERT_EQ(Run({"add", "BIG.DAT"}, "b.bin").status, 0);
  ASSERT_EQ(Run({"save", "A.DPM"}).status, 0);
  ASSERT_EQ(Run({"save", "B.DPM"}, "b.bin").status, 0);
  const std::string a = ReadFile(folder_.file("A.DPM")), b = ReadFile(folder_.file("B.DPM"));
  ASSERT_NE(a, b);
  const std::string kxhost =
      kxtest::ShellQuoted(KX_KXHOST) + " --drive " + kxtest::ShellQuoted("A=" + folder_.drive().string()) + " --state ";
  const std::string both = kxhost + kxtest::ShellQuoted(folder_.state().string()) + " save OUT.DPM & a=$!; " + kxhost +
                           kxtest::ShellQuoted(folder_.state("b.bin").string()) +
                           " save OUT.DPM & b=$!; wait $a && wait $b";
  for (int round = 0; round < 20; ++round) {
    const KxResult r = kxtest::Sh(both);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string out = ReadFile(folder_.file("OUT.DPM"));
    ASSERT_TRUE(out == a || out == b) << "round " << round << ": " << out.size() << " bytes";
  }
  EXPECT_EQ(Names(folder_.drive()), (std::set<std::string>{"ONE.DAT", "BIG.DAT", "A.DPM", "B.DPM", "OUT.DPM"}));
}

TEST_F(SafeWritesTest, CommandsThatOnlyReadLeaveTheStateFileAsItWas) {
  // Bytes, inode, owner, mode and times stay; in a read-only folder and on a read-only state too.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder_.state().c_str(), 65534, 65534), 0);  // a user's state
  }
  fs::permissions(folder_.state(), fs::perms::owner_read | fs::perms::owner_write);
  const fs::path batch = folder_.dir() / "look.txt";
  WriteFile(batch, "dump\nscreen\nplot --text\n");
  const std::string out = folder_.file("g.svg").string();
  const std::vector<std::vector<std::string>> looks = {
      {"dump"},
      {"plot", "--text"},
      {"plot", "--out", out},
      {"save", "LOOK.PRM"},
      {"batch", batch.string()},
      {"host", "--keys", "qy"},         // a host script that changes nothing
      {"set", "fitResult.fitKind=-1"},  // a value the state holds already
  };
  const FileStamp before = FileStamp::Of(folder_.state());
  for (const auto& args : looks) {
    const KxResult r = Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.out;
    EXPECT_TRUE(FileStamp::Of(folder_.state()) == before) << args[0];
  }
  EXPECT_EQ(Names(folder_.dir()), (std::set<std::string>{"drive", "state.bin", "look.txt"}));
  // Only what reads is asked of a read-only state and folder.
  fs::permissions(folder_.state(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder_.dir(), fs::perms::owner_read | fs::perms::owner_exec);
  const FileStamp readOnly = FileStamp::Of(folder_.state());
  for (size_t i = 0; i < 5; ++i) {
    const KxResult r = Run(looks[i]);
    EXPECT_EQ(r.status, 0) << looks[i][0] << ": " << r.out;
    EXPECT_TRUE(FileStamp::Of(folder_.state()) == readOnly) << looks[i][0];
  }
}

TEST_F(SafeWritesTest, AChangingCommandOnAReadOnlyStateIsRefusedBeforeItRuns) {
  // "kxhost: state file "…" is read-only: only dump, plot, save, convert and screen may use it"
  const std::vector<std::vector<std::string>> changes = {
      {"set", "fitResult.fitKind=2"}, {"add", "ONE.DAT"}, {"run", "calc", "--keys", "<CR>Y"}, {"host", "--keys", "qy"}};
  const std::vector<uint8_t> state = folder_.StateBytes();
  for (const char* where : {"a read-only state", "a read-only folder"}) {
    SCOPED_TRACE(where);
    const bool folder = std::string_view(where) == "a read-only folder";
    fs::permissions(folder ? folder_.dir() : folder_.state(),
                    folder ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read);
    for (const auto& args : changes) {
      const KxResult r = Run(args);
      EXPECT_EQ(r.status, 125) << args[0] << ": " << r.out;
      EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << r.out;
      EXPECT_TRUE(Has(r.out, folder
                                 ? "\" is in a read-only folder: only dump, plot, save, convert and screen may use it"
                                 : "\" is read-only: only dump, plot, save, convert and screen may use it"))
          << r.out;
    }
    EXPECT_EQ(folder_.StateBytes(), state);
    EXPECT_FALSE(fs::exists(folder_.file("$CALC$.DAT"))) << "CALC never ran";
    fs::permissions(folder_.dir(), fs::perms::owner_all);
    fs::permissions(folder_.state(), fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(SafeWritesTest, AFullDiskOrAFileSizeLimitLeavesEveryFileAsItWas) {
  // "plot: cannot write "P.SVG": No space left on device"; "…: File too large (ulimit -f allows 512 bytes)".
  const std::string svg = (folder_.dir() / "P.SVG").string(), screen = (folder_.dir() / "S.SVG").string();
  WriteFile(svg, "old picture");
  WriteFile(screen, "old screen");
  WriteFile(folder_.file("OUT.PRM"), "old settings");
  ASSERT_EQ(Run({"set", "legendStringTable[1].stringText=kept"}).status, 0);
  const std::vector<uint8_t> state = folder_.StateBytes();
  const std::set<std::string> names = Names(folder_.dir()), driveNames = Names(folder_.drive());
  struct Case {
    const char* limit;  // a --fault, or a ulimit
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {"disk-full=100", {"plot", "--out", svg}, "kxhost: plot: cannot write \"" + svg + "\": No space left on device"},
      {"disk-full=100", {"host", "--keys", "qy", "--screen-svg", screen}, "cannot write \"" + screen + "\": No space"},
      {"disk-full=100", {"save", "OUT.PRM"}, "cannot write A:\\OUT.PRM: No space left on device"},
      {"ulimit -f 1", {"plot", "--out", svg}, "plot: cannot write \"" + svg + "\": File too large (ulimit -f allows "},
      {"ulimit -f 1", {"save", "OUT.PRM"}, "cannot write A:\\OUT.PRM: File too large"},
      {"ulimit -f 1",
       {"set", "legendStringTable[1].stringText=lost"},
       "kxhost: cannot save the state file \"" + folder_.state().string() + "\": File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limit) + " " + c.args[0]);
    const bool ulimit = std::string_view(c.limit).starts_with("ulimit");
    std::vector<std::string> args = c.args;
    if (!ulimit) args.insert(args.begin(), {"--fault", c.limit});
    const KxResult r = ulimit ? RunAfter(c.limit, args) : Run(args);
    EXPECT_EQ(r.status, 125) << r.out;
    EXPECT_TRUE(Has(r.out, c.says)) << r.out;
    EXPECT_EQ(kxtest::Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(ReadFile(svg), "old picture");
    EXPECT_EQ(ReadFile(screen), "old screen");
    EXPECT_EQ(ReadFile(folder_.file("OUT.PRM")), "old settings");
    EXPECT_EQ(folder_.StateBytes(), state);
    EXPECT_EQ(Names(folder_.dir()), names) << "no work file left";
    EXPECT_EQ(Names(folder_.drive()), driveNames) << "no work file left";
  }
}

TEST_F(SafeWritesTest, AStateOfAnotherVersionIsRefusedInOneLine) {
  // "kxhost: state file "…" is a state of another host version (…)"; set cannot make one.
  const KxResult evil = Run({"set", "hostInfo.signature=EVIL"});
  EXPECT_EQ(evil.status, 125);
  EXPECT_EQ(evil.out,
            "kxhost: set hostInfo.signature: the state would no longer load: not a host data segment "
            "(no \" Kurvex \" signature in hostInfo)\n");
  EXPECT_EQ(Run({"dump"}).status, 0) << "nothing was saved";

  std::vector<uint8_t> bytes = folder_.StateBytes();
  bytes[addinrt::HostOffset(addinrt::HostPointer::kHostInfo) + addinrt::HostInfoView::kVersionChar] = '2';
  folder_.SetStateBytes(bytes);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dump"}, {"run", "fitlegend", "--keys", "<CR>x"}, {"set", "fitResult.fitKind=2"}}) {
    const KxResult r = Run(args);
    EXPECT_EQ(r.status, 125) << args[0];
    EXPECT_EQ(r.out, "kxhost: state file \"" + folder_.state().string() +
                         "\" is a state of another host version (hostInfo holds version \"ver. 5.3\" and version "
                         "character \"2\"; the add-ins link only to \"ver. 5.3\" and \"1\")\n")
        << args[0];
  }
  EXPECT_EQ(folder_.StateBytes(), bytes);
}

// A kxhost stopped in its save, holding the state, for the tests of those beside it.
pid_t StartHolder(const KxhostFolder& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string state = folder.state().string();
    ::execl(KX_KXHOST, KX_KXHOST, "--state", state.c_str(), "--fault", "state-save=stop", "set", "fitResult.fitKind=3",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, WUNTRACED);
  EXPECT_TRUE(WIFSTOPPED(status));
  return pid;
}

TEST_F(SafeWritesTest, BesideAHolderALookDoesNotWaitAndAWaitSaysForWhomOnATerminal) {
  // On a terminal: "…is held by process N; this reads it as last saved" and "…; waiting up to 0.3 s (--wait)".
  const pid_t holder = StartHolder(folder_);
  const std::string held =
      "kxhost: state file \"" + folder_.state().string() + "\" is held by process " + std::to_string(holder);
  const std::string kxhost =
      kxtest::ShellQuoted(KX_KXHOST) + " --state " + kxtest::ShellQuoted(folder_.state().string()) + " ";
  // `script` gives the command a terminal of its own.
  auto onTerminal = [](const std::string& command) {
    return kxtest::Sh("script -qec " + kxtest::ShellQuoted(command) + " /dev/null");
  };
  const KxResult look = onTerminal(kxhost + "dump >/dev/null");
  EXPECT_EQ(look.status, 0) << look.out;
  EXPECT_TRUE(Has(look.out, held + "; this reads it as last saved")) << look.out;
  const fs::path graph = folder_.dir() / "g.svg";
  const KxResult plot = onTerminal(kxhost + "--drive " + kxtest::ShellQuoted("A=" + folder_.drive().string()) +
                                   " plot --out " + kxtest::ShellQuoted(graph.string()));
  EXPECT_EQ(plot.status, 0) << plot.out;
  EXPECT_TRUE(fs::exists(graph));
  const KxResult wait = onTerminal(kxhost + "--wait 0.3 set fitResult.fitKind=5");
  EXPECT_EQ(wait.status, 125) << wait.out;
  EXPECT_TRUE(Has(wait.out, held + "; waiting up to 0.3 s (--wait)")) << wait.out;
  EXPECT_TRUE(Has(wait.out, held + " (waited 0.3 s)")) << wait.out;
  // Without a terminal a look says nothing: its output is the dump alone.
  const KxResult quiet = kxtest::Sh(kxhost + "dump");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out.rfind("{", 0), 0u) << quiet.out.substr(0, 200);
  ::kill(holder, SIGCONT);
  ::waitpid(holder, nullptr, 0);
}

}  // namespace
