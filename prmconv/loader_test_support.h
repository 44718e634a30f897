#ifndef PRMCONV_LOADER_TEST_SUPPORT_H_
#define PRMCONV_LOADER_TEST_SUPPORT_H_

// A host data segment in a plain machine, drive A: on a fresh folder, and a
// frame that records what the readers show. For the readers' tests only.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "addinrt/host_area.h"
#include "pc98/machine.h"
#include "prmconv/load_context.h"
#include "testing/temp_folder.h"

namespace prmconv::test_support {

namespace fs = std::filesystem;

class RecordingFrame : public Frame {
 public:
  explicit RecordingFrame(pc98::Machine& m) : machine_(m) {}

  bool CheckFileExists(std::string_view path, bool report) override {
    pc98::FindState state;
    pc98::FindEntry entry;
    const bool found = machine_.files().FindFirst(path, pc98::kAttrReadOnly | pc98::kAttrArchive, state, entry) == 0;
    if (!found && report) shown.push_back("Error: File (" + std::string(path) + ") not found");
    return found;
  }
  uint8_t ConfirmYesNo(int, int, std::string_view question) override {
    shown.push_back(std::string(question));
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << question;
      return 'N';
    }
    const uint8_t a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowError(std::string_view message) override { shown.push_back(std::string(message)); }
  void ReportIOError() override {
    if (int code = machine_.ioStatus().Take()) shown.push_back("I/O error " + std::to_string(code));
  }

  std::vector<std::string> shown;
  std::deque<uint8_t> answers;

 private:
  pc98::Machine& machine_;
};

class LoaderTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kHostSegment = 0x4000;
  static constexpr uint8_t kUntouched = 0xA5;

  LoaderTest() : frame_(machine_) {
    area_.SetSegment(kHostSegment);
    fs::create_directories(dir_ / "WORK");
    machine_.files().MapDrive(0, dir_);
    // Every byte of the tables starts as a pattern, so bytes a file does
    // not fill can be told from written ones.
    machine_.memory().Fill({kHostSegment, 0}, 0x10000, kUntouched);
    host().info.set_signature(" Kurvex ");
    host().info.set_version("ver. 5.3");
    host().info.set_prmTag("PRM file");
    host().info.set_dpmTag("DPM file");
    host().info.set_workDirectory("A:\\WORK\\");
  }

  // The tables behind HostInfo back to the pattern.
  void ResetTables() {
    const uint16_t first = addinrt::HostOffset(addinrt::HostPointer::kHostBlock2);
    machine_.memory().Fill({kHostSegment, first}, 0x10000 - first, kUntouched);
  }

  HostTables host() { return HostTables::In(machine_.memory(), area_); }
  LoadContext context() { return LoadContext{machine_, host(), frame_}; }

  // Copies fixtures from testdata/ into drive A:.
  void Copy(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      fs::copy_file(fs::path(KX_SOURCE_DIR) / "prmconv" / "testdata" / n, dir_ / n,
                    fs::copy_options::overwrite_existing);
    }
  }
  // The host's data segment as bytes.
  std::vector<uint8_t> Segment() const {
    const uint8_t* base = machine_.memory().data() + pc98::FarPtr{kHostSegment, 0}.Linear();
    return std::vector<uint8_t>(base, base + 0x10000);
  }

  pc98::Machine machine_;
  addinrt::HostArea area_;
  RecordingFrame frame_;
  kxtest::TempFolder temp_{"prmconv"};
  const fs::path dir_ = temp_.path();
};

}  // namespace prmconv::test_support

#endif  // PRMCONV_LOADER_TEST_SUPPORT_H_
