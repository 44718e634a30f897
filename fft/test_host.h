#ifndef FFT_TEST_HOST_H_
#define FFT_TEST_HOST_H_

// For the tests: a minimal host on a fresh machine that starts FFT the way
// the real one does, with keys from a key script (pc98/key_script.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addinrt/color_table.h"
#include "addinrt/data_file_table.h"
#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "addinrt/key_table.h"
#include "fft/fft_program.h"
#include "pc98/key_script.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"

namespace fft::testing {

class TestHost {
 public:
  static constexpr uint16_t kSegmentParagraphs = 0x1000;
  static constexpr pc98::FarPtr kServiceEntry{0xF000, 0x0000};

  explicit TestHost(const std::filesystem::path& driveA) {
    machine_.files().MapDrive(0, driveA);
    machine_.processes().Register("FFT", kImageParagraphs, &MakeProgram);
    machine_.farCalls().Register(kServiceEntry, "test HostService", [](pc98::Machine&, pc98::FarPtr) {});
    seg_ = machine_.dosMemory().Allocate(kSegmentParagraphs, 8);
    area_.SetSegment(seg_);
    pc98::Memory& m = machine_.memory();
    m.Fill({seg_, 0}, 0xFFFF, 0);
    addinrt::HostInfoView info = hostInfo();
    info.set_signature(addinrt::kExpectedSignature);
    info.set_version(addinrt::kExpectedVersion);
    info.set_versionChar(addinrt::kExpectedVersionChar);
    info.set_textMode(0x0002);
    info.set_workDirectory("A:\\");
    addinrt::KeyTableView(m, area_[addinrt::HostPointer::kKeyTable]).set_codes(addinrt::kBuiltInKeys);
    addinrt::ColorTableView colors(m, area_[addinrt::HostPointer::kColorTable]);
    for (int k = 0; k < 13; ++k) colors.set_set(34 + 18 * k, addinrt::kBuiltInColors);
    m.SetPointer(area_[addinrt::HostPointer::kHostServiceSlot], kServiceEntry);
  }

  pc98::Machine& machine() { return machine_; }
  addinrt::HostInfoView hostInfo() {
    return addinrt::HostInfoView(machine_.memory(), area_[addinrt::HostPointer::kHostInfo]);
  }
  addinrt::DataFileTableView table() {
    return addinrt::DataFileTableView(machine_.memory(), area_[addinrt::HostPointer::kDataFileTable]);
  }

  // Starts FFT with the keys; every <SCREEN> adds the screen's text to
  // screens(). A run that waits for more keys than the script holds ends
  // as a fault.
  pc98::ExecResult Run(std::string_view script) {
    pc98::KeyScript keys = pc98::ParseKeyScript(script, machine_.screen());
    EXPECT_TRUE(keys.ok()) << keys.error();
    pc98::ScriptedInput input(std::move(keys).value());
    input.SetScreenHook([this] { screens_.push_back(Screen()); });
    machine_.SetInputSource(&input);
    pc98::ExecResult r = machine_.processes().Exec("FFT", " 100 " + std::to_string(seg_));
    machine_.SetInputSource(nullptr);
    machine_.keyboard().Flush();
    return r;
  }

  std::string Screen() {
    std::string s;
    for (const std::string& line : pc98::DumpText(machine_.memory(), machine_.screen())) s += line + "\n";
    return s;
  }
  const std::vector<std::string>& screens() const { return screens_; }

 private:
  pc98::Machine machine_;
  uint16_t seg_ = 0;
  addinrt::HostArea area_;
  std::vector<std::string> screens_;
};

}  // namespace fft::testing

#endif  // FFT_TEST_HOST_H_
