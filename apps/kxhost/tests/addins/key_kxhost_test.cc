// KEY as the host runs it: through kxhost, on a state file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "addinrt/host_area.h"
#include "addinrt/key_table.h"
#include "apps/kxhost/tests/kxhost_test_support.h"

namespace key {
namespace {

using addinrt::KeyCodes;
using kxtest::KxhostFolder;
using kxtest::KxResult;

constexpr int kTableAt = addinrt::HostOffset(addinrt::HostPointer::kKeyTable);

class KeyKxhostTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_.CreateState(); }
  KeyCodes Table() const {
    std::vector<uint8_t> state = folder_.StateBytes();
    KeyCodes k{};
    for (int i = 0; i < addinrt::kKeySlotCount; ++i) k[i] = state[kTableAt + i];
    return k;
  }
  void SetTable(const KeyCodes& k) const {
    std::vector<uint8_t> state = folder_.StateBytes();
    for (int i = 0; i < addinrt::kKeySlotCount; ++i) state[kTableAt + i] = k[i];
    folder_.SetStateBytes(state);
  }
  KxResult Run(const std::string& keys) const { return folder_.Run({"run", "key", "--keys", keys}); }
  KxResult Batch(const std::string& text) const {
    std::ofstream(folder_.file("batch.txt")) << text;
    return folder_.Run({"batch", folder_.file("batch.txt").string()});
  }

  KxhostFolder folder_{"key"};
};

TEST_F(KeyKxhostTest, EditedTableReachesTheHostOnlyOnEnd) {
  const KeyCodes foreign{0x1B, 0x08, 0x0D, 0x05, 0x18, 0x13, 0x04, 0x01, 0x06, 0x12, 0x03, 0x7F};
  struct Case {
    const char* what;
    const char* keys;
    KeyCodes expected;
  };
  KeyCodes backSpace = foreign;
  backSpace[addinrt::kBackSpace] = 0x09;
  KeyCodes selectMenu = foreign;
  selectMenu[addinrt::kSelectMenu] = 0x0A;
  KeyCodes deleteFirst = foreign;
  deleteFirst[addinrt::kDelete] = 0x00;
  const Case cases[] = {
      // "Back space    " is item 10 of the list and slot 1; it opens on
      // "08: ^H  ", one step right is ^I.
      {"back space", "<CR><UP><UP><CR><RIGHT><CR><ESC><DOWN><DOWN><CR>", backSpace},
      // "Select menue  " is item 1 and slot 2: from "0D: ^M  " up and right.
      {"select menue", "<CR><DOWN><CR><UP><RIGHT><CR><ESC><DOWN><DOWN><CR>", selectMenu},
      // "Move left     " holds 13h: the list opens on "13: ^S  ", so CR keeps it.
      {"opens on the code", "<CR><DOWN><DOWN><CR><CR><ESC><DOWN><DOWN><CR>", foreign},
      // A code past the list (7Fh in "Delete        ") opens on the first item.
      {"code past the list", "<CR><UP><CR><CR><ESC><DOWN><DOWN><CR>", deleteFirst},
      {"escape keeps", "<CR><DOWN><CR><UP><RIGHT><ESC><ESC><DOWN><DOWN><CR>", foreign},
      {"abort", "<CR><DOWN><CR><UP><RIGHT><CR><ESC><DOWN><DOWN><DOWN><CR>", foreign},
      {"default", "<CR><DOWN><CR><UP><RIGHT><CR><ESC><DOWN><CR><DOWN><DOWN><CR>", addinrt::kBuiltInKeys},
  };
  for (const Case& c : cases) {
    SetTable(foreign);
    KxResult r = Run(c.keys);
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.out;
    EXPECT_EQ(Table(), c.expected) << c.what;
  }
}

TEST_F(KeyKxhostTest, OwnMenusKeepTheBuiltInKeys) {
  KeyCodes bound = addinrt::kBuiltInKeys;
  bound[addinrt::kSelectMenu] = 0x0A;
  SetTable(bound);
  // On "Default  ", ^J must do nothing; then "End      " keeps the host's
  // binding. Were ^J honoured, "Default  " would run and the script end
  // with KEY still waiting.
  KxResult r = Run("<DOWN><^J><DOWN><CR>");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Table(), bound);
}

TEST_F(KeyKxhostTest, NewBindingReachesTheAddInsStartedLater) {
  KxResult set = folder_.Run({"set", "fitResult.fitKind=1", "fitResult.coefficientCount=2",
                              "fitResult.coefficients[0]=1", "fitResult.coefficients[1]=2"});
  ASSERT_EQ(set.status, 0) << set.out;
  // KEY binds "Select menue  " to ^J. FFT takes the host's table: ^J on
  // its data-kind item switches it, RETURN switches it back. FITLEGEND
  // keeps the built-in map: ^J leaves its menu alone, RETURN places the
  // legend and any key closes the message.
  KxResult r = Batch(
      "run key <CR><DOWN><CR><UP><RIGHT><CR><ESC><DOWN><DOWN><CR>\n"
      "run fft <UP><^J><SCREEN><CR><SCREEN><DOWN><DOWN><CR>\n"
      "run fitlegend <^J><SCREEN><CR>x\n"
      "dump\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Table()[addinrt::kSelectMenu], 0x0A);

  std::vector<std::string> lines = kxtest::Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "KEY exit 0");
  std::vector<std::string> dataKind;
  for (const std::string& l : lines)
    if (l.find("入力デ－タ") != std::string::npos) dataKind.push_back(l);
  ASSERT_EQ(dataKind.size(), 2u) << r.out;
  EXPECT_NE(dataKind[0].find("実数"), std::string::npos) << dataKind[0];
  EXPECT_NE(dataKind[1].find("複素数"), std::string::npos) << dataKind[1];
  EXPECT_NE(r.out.find("FFT exit 0"), std::string::npos) << r.out;

  size_t fitLegendScreen = r.out.find("FFT exit 0");
  size_t fitLegendEnd = r.out.find("FITLEGEND exit 0");
  ASSERT_NE(fitLegendEnd, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(fitLegendScreen, fitLegendEnd - fitLegendScreen).find("VERIFY"), std::string::npos)
      << "^J was taken as RETURN by an add-in that keeps the built-in keys";
  EXPECT_NE(r.out.find("Y=", fitLegendEnd), std::string::npos) << "no legend placed";
}

}  // namespace
}  // namespace key
