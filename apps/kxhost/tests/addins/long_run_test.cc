// Many add-in runs in one host life: nothing stays behind in the DOS arena,
// and every add-in leaves the host's screen as it found it, so every
// window it opened was closed again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "addinrt/data_file_table.h"
#include "addinrt/host_area.h"
#include "addinrt/legend_string_table.h"
#include "host/add_ins.h"
#include "host/host_program.h"
#include "pc98/key_script.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// KX_LONG_RUNS changes the count (a quick look with a few hundred).
int RunCount() {
  const char* v = std::getenv("KX_LONG_RUNS");
  return v != nullptr ? std::atoi(v) : 10000;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// What the check between two add-in runs keeps.
struct Watch {
  std::ostringstream out;  // the host prints exit screens here
  std::string arena;       // as the first check saw it
  std::string hostScreen;  // before the add-in that runs next
  int checks = 0;
  std::vector<std::string> failures;
};

// Runs between the add-ins: compares the arena with the first one it saw,
// and the screen the last add-in left with the host's screen before it.
class CheckProgram : public pc98::Program {
 public:
  explicit CheckProgram(Watch& w) : w_(w) {}
  int Main(pc98::Machine& m, const std::vector<std::string>&) override {
    std::ostringstream arena;
    for (const pc98::McbInfo& b : m.dosMemory().Walk()) {
      arena << b.mcbSeg << ' ' << b.kind << ' ' << b.owner << ' ' << b.paragraphs << '\n';
    }
    const std::string left = w_.out.str();
    w_.out.str("");
    if (w_.checks == 0) {
      w_.arena = arena.str();
    } else if (w_.failures.size() < 5) {
      if (arena.str() != w_.arena) {
        w_.failures.push_back("check " + std::to_string(w_.checks) + ": the arena\n" + w_.arena + "became\n" +
                              arena.str());
      }
      if (left != w_.hostScreen) {
        w_.failures.push_back("check " + std::to_string(w_.checks) + ": the screen left\n" + left + "instead of\n" +
                              w_.hostScreen);
      }
    }
    w_.hostScreen = Joined(pc98::DumpText(m.memory(), m.screen()));
    ++w_.checks;
    return 0;
  }

 private:
  Watch& w_;
};

TEST(LongRunTest, ManyRunsLeaveTheArenaAndTheScreenAsTheyWere) {
  const kxtest::TempFolder folder("long_run");
  const fs::path dir = folder.path();
  {
    std::ofstream data(dir / "DATA.DAT", std::ios::binary);
    for (int i = 0; i < 16; ++i) data << (i % 4) << " 0\r\n";
  }
  std::ofstream(dir / "$FFT$.DAT", std::ios::binary) << "old\r\n";

  pc98::Machine machine;
  ASSERT_TRUE(machine.files().MapDrive(0, dir));
  host::RegisterAddIns(machine.processes());
  Watch watch;
  machine.processes().Register("CHECK", 0x10, [&watch] { return std::make_unique<CheckProgram>(watch); });

  auto script = [](std::string_view keys) {
    pc98::KeyScript s = pc98::ParseKeyScript(keys, pc98::kNormalScreen);
    EXPECT_TRUE(s.ok()) << s.error();
    return s.value();
  };
  auto runOf = [](std::string name, std::vector<pc98::ScriptEvent> keys, bool screen) {
    host::RunCommand run;
    run.name = std::move(name);
    run.script = std::move(keys);
    run.screen = screen;
    return run;
  };
  const host::RunCommand check = runOf("CHECK", {}, false);
  // FFT: the data file as input, execute, overwrite the last spectrum.
  const host::RunCommand fft = runOf("FFT", script("<HOME><CR>DATA.DAT<CR><UP><UP><CR>Y"), true);
  // FITLEGEND: place the equation, then any key for the message.
  const host::RunCommand legend = runOf("FITLEGEND", script("<CR>x"), true);

  host::HostConfig config;
  config.workDirectory = "A:\\";
  config.commands.push_back(
      host::SetCommand{{"fitResult.fitKind=0", "fitResult.coefficientCount=2", "fitResult.coefficients[0]=1",
                        "fitResult.coefficients[1]=2", "fitResult.correlation=0.5"}});
  const int runs = RunCount();
  for (int i = 0; i < runs; ++i) {
    config.commands.push_back(check);
    config.commands.push_back(i % 2 == 0 ? fft : legend);
  }
  config.commands.push_back(check);

  host::HostOutcome outcome;
  const host::FrontEnd frontEnd;
  machine.processes().Register(host::HostProgram::kName, host::HostProgram::kImageParagraphs, [&] {
    return std::make_unique<host::HostProgram>(config, frontEnd, watch.out, outcome);
  });
  const pc98::ExecResult r = machine.processes().Exec(host::HostProgram::kName, "");
  EXPECT_FALSE(r.faulted) << r.fault;
  EXPECT_TRUE(outcome.failure.ok()) << outcome.failure.message();
  EXPECT_EQ(watch.checks, runs + 1);
  for (const std::string& f : watch.failures) ADD_FAILURE() << f;

  // The runs did their work: FFT filled the data-file table as far as three
  // more entries fit, FITLEGEND every legend string.
  ASSERT_EQ(outcome.image.size(), 65536u);
  pc98::Memory image;
  image.Write({0, 0}, outcome.image.data(), outcome.image.size());
  addinrt::HostArea area;
  if (runs >= 12) {
    EXPECT_EQ(addinrt::DataFileTableView(image, area[addinrt::HostPointer::kDataFileTable]).count(), 18);
  }
  if (runs >= 40) {
    const addinrt::LegendStringTableView legends(image, area[addinrt::HostPointer::kLegendStringTable]);
    EXPECT_NE(legends.entry(20).stringText(), "");
  }
}

}  // namespace
