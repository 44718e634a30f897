#ifndef FFT_TEST_HOST_H_
#define FFT_TEST_HOST_H_

// For the tests: a minimal host on a fresh machine that starts FFT the way
// the real one does, and a small key-script reader.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "addinrt/color_table.h"
#include "addinrt/data_file_table.h"
#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "addinrt/key_table.h"
#include "fft/fft_program.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"
#include "pc98/sjis.h"

namespace fft::testing {

// Text typed as it stands (UTF-8 to Shift-JIS) and the tokens <CR> <ESC>
// <UP> <DOWN> <RIGHT> <HOME> <S-HOME> <SCREEN>.
inline std::vector<pc98::ScriptEvent> Keys(std::string_view script) {
  std::vector<pc98::ScriptEvent> out;
  auto key = [&](uint8_t ch, uint8_t ext = 0, uint8_t shift = 0) {
    pc98::ScriptEvent e;
    e.key = {ch, ext, shift};
    out.push_back(e);
  };
  const std::string bytes = pc98::Utf8ToSjis(script);
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '<') {
      const size_t end = bytes.find('>', i);
      const std::string token = bytes.substr(i + 1, end - i - 1);
      i = end + 1;
      if (token == "CR") key(0x0D);
      else if (token == "ESC") key(0x1B);
      else if (token == "UP") key(0, pc98::ext::kUp);
      else if (token == "DOWN") key(0, pc98::ext::kDown);
      else if (token == "RIGHT") key(0, pc98::ext::kRight);
      else if (token == "HOME") key(0, pc98::ext::kHomeClr);
      else if (token == "S-HOME") key(0, pc98::ext::kShiftHome, pc98::kShiftBit);
      else if (token == "SCREEN") {
        pc98::ScriptEvent e;
        e.kind = pc98::ScriptEvent::Kind::kScreen;
        out.push_back(e);
      } else {
        ADD_FAILURE() << "unknown token " << token;
      }
    } else {
      key(static_cast<uint8_t>(bytes[i++]));
    }
  }
  return out;
}

class TestHost {
 public:
  static constexpr uint16_t kSegmentParagraphs = 0x1000;
  static constexpr pc98::FarPtr kServiceEntry{0xF000, 0x0000};

  explicit TestHost(const std::filesystem::path& driveA) {
    machine_.files().MapDrive(0, driveA);
    machine_.processes().Register("FFT", kImageParagraphs, &MakeProgram);
    machine_.farCalls().Register(kServiceEntry, "test HostService",
                                 [](pc98::Machine&, pc98::FarPtr) {});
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
    addinrt::KeyTableView(m, area_[addinrt::HostPointer::kKeyTable])
        .set_codes(addinrt::kBuiltInKeys);
    addinrt::ColorTableView colors(m, area_[addinrt::HostPointer::kColorTable]);
    for (int k = 0; k < 13; ++k) colors.set_set(34 + 18 * k, addinrt::kBuiltInColors);
    m.SetPointer(area_[addinrt::HostPointer::kHostServiceSlot], kServiceEntry);
  }

  pc98::Machine& machine() { return machine_; }
  addinrt::HostInfoView hostInfo() {
    return addinrt::HostInfoView(machine_.memory(), area_[addinrt::HostPointer::kHostInfo]);
  }
  addinrt::DataFileTableView table() {
    return addinrt::DataFileTableView(machine_.memory(),
                                      area_[addinrt::HostPointer::kDataFileTable]);
  }

  // Starts FFT with the keys; every <SCREEN> adds the screen's text to
  // screens(). A run that waits for more keys than the script holds ends
  // as a fault.
  pc98::ExecResult Run(std::string_view script) {
    pc98::ScriptedInput input(Keys(script));
    input.SetScreenHook([this] { screens_.push_back(Screen()); });
    machine_.SetInputSource(&input);
    pc98::ExecResult r = machine_.processes().Exec("FFT", " 100 " + std::to_string(seg_));
    machine_.SetInputSource(nullptr);
    machine_.keyboard().Flush();
    return r;
  }

  std::string Screen() {
    std::string s;
    for (const std::string& line : pc98::DumpText(machine_.memory(), machine_.screen()))
      s += line + "\n";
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
