#include "addinrt/file_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "addinrt/runtime.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"
#include "testing/temp_folder.h"
#include "util/shift_jis.h"

namespace addinrt {
namespace {

namespace fs = std::filesystem;

pc98::ScriptEvent Key(uint8_t ch, uint8_t ext = 0) {
  pc98::ScriptEvent e;
  e.key = {ch, ext, 0};
  return e;
}
const pc98::ScriptEvent kCr = Key(0x0D), kEsc = Key(0x1B), kRight = Key(0, pc98::ext::kRight),
                        kLast = Key(0, pc98::ext::kShiftHome);

class FileSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "a" / "SUB" / "ALPHA");
    fs::create_directories(root_ / "a" / "ZED");
    fs::create_directories(root_ / "a" / ".git");
    fs::create_directories(root_ / "b" / "OTHER");
    for (const char* f : {"a/DATA.DAT", "a/B.DAT", "a/NOTE.TXT", "a/.hidden.dat", "a/SUB/INNER.DAT", "b/X.DAT"})
      std::ofstream(root_ / f) << "1\r\n";
    ASSERT_TRUE(machine_.files().MapDrive(0, root_ / "a"));
    ASSERT_TRUE(machine_.files().MapDrive(1, root_ / "b"));
  }
  void TearDown() override { machine_.SetInputSource(nullptr); }

  std::vector<std::string> Entries(std::string mask, int bufferSize = kDirEntryBufferSize) {
    ItemList entries(kDirEntryWidth);
    std::string dir;
    const int n = rt_.fileSelector().ReadDirectory(bufferSize, entries, dir, mask);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(entries.Text(i));
    EXPECT_EQ(entries.size(), n);
    return out;
  }

  // Plays the keys while `run` runs.
  template <typename F>
  void WithKeys(std::vector<pc98::ScriptEvent> keys, F run) {
    pc98::ScriptedInput input(std::move(keys));
    input.SetScreenHook([this] { screens_.push_back(Screen()); });
    machine_.SetInputSource(&input);
    run();
    EXPECT_TRUE(input.finished());
    machine_.SetInputSource(nullptr);
  }

  std::string Screen() const {
    std::string s;
    for (const std::string& line : pc98::DumpText(machine_.memory(), machine_.screen())) s += line + "\n";
    return s;
  }

  std::vector<uint8_t> TextMemory() const {
    const pc98::ScreenGeometry& g = machine_.screen();
    std::vector<uint8_t> bytes(g.columns * g.lines * 2 * 2);
    machine_.memory().Read(g.CharCell(1, 1), bytes.data(), bytes.size() / 2);
    machine_.memory().Read(g.AttrCell(1, 1), bytes.data() + bytes.size() / 2, bytes.size() / 2);
    return bytes;
  }

  kxtest::TempFolder temp_{"selector"};
  const fs::path root_ = temp_.path();
  pc98::Machine machine_;
  Runtime rt_{machine_};
  std::vector<std::string> screens_;
};

TEST_F(FileSelectorTest, DirectoriesThenFilesThenDrives) {
  using V = std::vector<std::string>;
  // The root has no "." or ".."; the host's own files (names beginning
  // with ".") are not listed, directories whatever the mask.
  EXPECT_EQ(Entries("*.DAT"), (V{"SUB\\", "ZED\\", "B.DAT", "DATA.DAT", "A:", "B:"}));
  EXPECT_EQ(Entries("A:\\*.TXT"), (V{"SUB\\", "ZED\\", "NOTE.TXT", "A:", "B:"}));
  EXPECT_EQ(Entries("sub\\*.*"), (V{"..\\", ".\\", "ALPHA\\", "INNER.DAT", "A:", "B:"}));
  EXPECT_EQ(Entries("B:*.DAT"), (V{"OTHER\\", "X.DAT", "A:", "B:"}));
  // Entries past the buffer are dropped, drives first.
  V few = Entries("*.DAT", 4 * kDirEntrySlot + 13);
  ASSERT_EQ(few.size(), 4u);
  EXPECT_EQ(V(few.begin(), few.begin() + 2), (V{"SUB\\", "ZED\\"}));
  EXPECT_TRUE(std::is_sorted(few.begin() + 2, few.end()));
  EXPECT_EQ(few[3].find(':'), std::string::npos);
}

TEST_F(FileSelectorTest, ExpandsTheMaskAndGivesItsDirectory) {
  ItemList entries(kDirEntryWidth);
  std::string dir, mask = "sub\\..\\sub\\*.dat";
  rt_.fileSelector().ReadDirectory(kDirEntryBufferSize, entries, dir, mask);
  EXPECT_EQ(mask, "A:\\SUB\\*.DAT");
  EXPECT_EQ(dir, "A:\\SUB\\");
}

TEST_F(FileSelectorTest, AFullDirectoryLeavesRoomForOneDrive) {
  fs::create_directories(root_ / "a" / "MANY");
  for (int i = 0; i < 60; ++i) fs::create_directories(root_ / "a" / "MANY" / ("D" + std::to_string(i)));
  for (int i = 0; i < 65; ++i) std::ofstream(root_ / "a" / "MANY" / ("F" + std::to_string(i) + ".DAT"));
  // ".." and "." and 125 more: 127 entries.
  std::vector<std::string> e = Entries("MANY\\*.*");
  ASSERT_EQ(e.size(), 128u);
  EXPECT_EQ(e[127], "A:");
  std::ofstream(root_ / "a" / "MANY" / "LAST.DAT");
  e = Entries("MANY\\*.*");
  ASSERT_EQ(e.size(), 128u);
  EXPECT_EQ(e[127], "LAST.DAT");
}

TEST_F(FileSelectorTest, MovesThroughDirectoriesAndAnswersTheChosenFile) {
  const std::vector<uint8_t> before = TextMemory();
  std::string mask = "*.dat", answer;
  pc98::ScriptEvent screen;
  screen.kind = pc98::ScriptEvent::Kind::kScreen;
  WithKeys({kCr, screen, kCr, kRight, kRight, kRight, kCr},
           [&] { answer = rt_.fileSelector().FileSelect(36, 7, 3, 10, mask, util::Utf8ToCp932(kSelectorHelp)); });
  EXPECT_EQ(answer, "A:\\DATA.DAT");  // SUB\, then ..\, then the fourth entry
  EXPECT_EQ(mask, "A:\\*.DAT");
  ASSERT_EQ(screens_.size(), 1u);
  // Inside SUB: the mask as the upper title, the help as the lower one.
  EXPECT_NE(screens_[0].find("A:\\SUB\\*.DAT"), std::string::npos) << screens_[0];
  EXPECT_NE(screens_[0].find("ESC:中止 CR:選択"), std::string::npos) << screens_[0];
  EXPECT_NE(screens_[0].find("INNER.DAT"), std::string::npos) << screens_[0];
  EXPECT_EQ(rt_.windows().depth(), 0);
  EXPECT_EQ(rt_.windows().nextListOptions(), (ListOptions{1, 1, 0, 1}));
  EXPECT_EQ(TextMemory(), before);
}

TEST_F(FileSelectorTest, ADriveKeepsThePatternAndCancelAnswersEmpty) {
  std::string mask = "*.dat", answer = "x";
  FileSelector& selector = rt_.fileSelector();
  WithKeys({kLast, kCr, kEsc}, [&] { answer = selector.FileSelect(36, 7, 3, 10, mask, ""); });
  EXPECT_EQ(answer, "");
  // The last directory visited stays in the mask for the next call.
  EXPECT_EQ(mask, "B:\\*.DAT");
  WithKeys({kRight, kCr}, [&] { answer = selector.FileSelect(36, 7, 3, 10, mask, ""); });
  EXPECT_EQ(answer, "B:\\X.DAT");
}

TEST_F(FileSelectorTest, TheFileQuestion) {
  std::vector<pc98::ScriptEvent> keys;
  auto type = [&](std::string_view text) {
    for (char c : text) keys.push_back(Key(static_cast<uint8_t>(c)));
    keys.push_back(kCr);
  };
  std::string text = "*.*", answer;
  // A wildcard opens the selector, which answers the path.
  type("sub\\*.dat");
  keys.insert(keys.end(), {kRight, kRight, kRight, kCr});
  WithKeys(keys, [&] { answer = rt_.fileSelector().AskFileName(36, 7, 30, text, ""); });
  EXPECT_EQ(answer, "A:\\SUB\\INNER.DAT");
  EXPECT_EQ(text, "sub\\*.dat");
  // A plain name is only completed.
  keys.clear();
  type("data");
  WithKeys(keys, [&] { answer = rt_.fileSelector().AskFileName(36, 7, 30, text, ".DAT"); });
  EXPECT_EQ(answer, "A:\\DATA.DAT");
  // Cancelled in the editor or in the selector: no path, and the editor's
  // cancel keeps the text.
  WithKeys({Key('x'), kEsc}, [&] { answer = rt_.fileSelector().AskFileName(36, 7, 30, text, ""); });
  EXPECT_EQ(answer, "");
  EXPECT_EQ(text, "data");
  keys.clear();
  type("*.*");
  keys.push_back(kEsc);
  WithKeys(keys, [&] { answer = rt_.fileSelector().AskFileName(36, 7, 30, text, ""); });
  EXPECT_EQ(answer, "");
  EXPECT_EQ(rt_.windows().depth(), 0);
}

}  // namespace
}  // namespace addinrt
