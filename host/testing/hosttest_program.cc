#include "host/testing/hosttest_program.h"

#include <optional>
#include <string>
#include <vector>

#include "addinrt/data_file_table.h"
#include "addinrt/handshake.h"
#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "addinrt/legend_string_table.h"
#include "host/add_ins.h"
#include "pc98/machine.h"
#include "util/number_syntax.h"

namespace kxtest {
namespace {

using addinrt::HostPointer;

// A number as an add-in reads its command line; the low 16 bits count.
bool ParseNumber(std::string_view s, uint16_t& out) {
  const std::optional<int32_t> v = util::ReadInteger(s, util::NumberDialect::kCommandLine);
  if (v) out = static_cast<uint16_t>(*v);
  return v.has_value();
}

void AddLegend(pc98::Memory& memory, const addinrt::HostArea& area, const std::string& text) {
  addinrt::LegendStringTableView legends(memory, area[HostPointer::kLegendStringTable]);
  for (int k = 1; k < addinrt::LegendStringTableView::kEntries; ++k) {
    if (legends.entry(k).stringText().empty()) {
      legends.entry(k).CopyFrom(legends.entry(0), addinrt::LegendStringView::kSize);
      legends.entry(k).set_stringText(text);
      return;
    }
  }
}

class HostTestProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    const std::optional<addinrt::HostSegments> segments = addinrt::ReadHostSegments(args);
    if (!segments) return 0;
    const uint16_t hostPsp = segments->psp;
    addinrt::HostArea area;
    area.SetSegment(segments->data);
    pc98::Memory& memory = machine.memory();
    addinrt::HostInfoView info(memory, area[HostPointer::kHostInfo]);
    if (!addinrt::IsExpectedHost(info)) return 0;

    addinrt::DataFileTableView files(memory, area[HostPointer::kDataFileTable]);
    int16_t count = files.count();
    if (count >= 0 && count < addinrt::DataFileTableView::kMaxFiles) {
      addinrt::DataFileEntryView e = files.entry(count + 1);
      e.CopyFrom(files.entry(0), addinrt::DataFileEntryView::kSize);
      e.set_path((info.workDirectory() + "HOSTTEST.DAT").substr(0, 79));
      e.set_legend("HOSTTEST");
      files.set_count(static_cast<int16_t>(count + 1));
    }
    AddLegend(memory, area, "HOSTTEST saw " + std::to_string(count));

    pc98::Console& console = machine.console();
    console.GotoXY(1, console.geometry().lines);
    console.SetAttribute(0x000F);
    console.Write("HOSTTEST");

    std::string line;
    while (true) {
      uint8_t b = machine.keyboard().ReadByte();
      if (b == 0) {
        machine.keyboard().ReadByte();
        continue;
      }
      if (b == 0x0D) break;
      line += static_cast<char>(b);
    }

    if (line.rfind("exit ", 0) == 0) {
      uint16_t code = 0;
      return ParseNumber(line.substr(5), code) ? code & 0xFF : 0;
    }
    if (line == "mouse") {
      pc98::MouseRegs r = machine.Int33({3, 0, 0, 0});
      AddLegend(memory, area,
                "mouse " + std::to_string(r.cx) + " " + std::to_string(r.dx) + " " + std::to_string(r.bx));
      return 0;
    }
    if (line == "resident") GoResident(machine, area, hostPsp);
    return 0;
  }

 private:
  [[noreturn]] static void GoResident(pc98::Machine& machine, const addinrt::HostArea& area, uint16_t hostPsp) {
    pc98::Processes& processes = machine.processes();
    uint16_t psp = processes.CurrentPsp();
    pc98::FarPtr entry{pc98::Processes::ImageSegment(psp), 0};
    addinrt::HostInfoView info(machine.memory(), area[HostPointer::kHostInfo]);
    pc98::FarPtr previous = info.exitHook();
    machine.farCalls().Register(entry, "HOSTTEST exit hook",
                                [area, previous, psp, hostPsp](pc98::Machine& m, pc98::FarPtr args) {
                                  AddLegend(m.memory(), area, "HOSTTEST exit hook");
                                  m.dosMemory().SetOwner(psp, hostPsp);
                                  m.FarCall(previous, args);
                                });
    info.set_exitHook(entry);
    // Nothing but the program block stays; it goes to the host at its end.
    processes.ReleaseEnvironment();
    processes.KeepResident(0, static_cast<uint16_t>(0x10 + kHostTestParagraphs));
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeHostTestProgram() { return std::make_unique<HostTestProgram>(); }

void RegisterHostTest() {
  static const bool registered = [] {
    host::AddTestProgram({kHostTestName, kHostTestParagraphs, &MakeHostTestProgram});
    return true;
  }();
  (void)registered;
}

}  // namespace kxtest
