#include "color/preview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "color/schemes.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"

namespace color {
namespace {

namespace off = addinrt::color_offset;

struct Screens {
  std::vector<std::string> text;
  std::vector<std::string> attrs;
};

// Runs `body` with a runtime as a program of a fresh machine.
void RunWithRuntime(std::function<void(pc98::Machine&, addinrt::Runtime&)> body) {
  class Body : public pc98::Program {
   public:
    explicit Body(std::function<void(pc98::Machine&, addinrt::Runtime&)> f) : f_(std::move(f)) {}
    int Main(pc98::Machine& m, const std::vector<std::string>&) override {
      addinrt::Runtime rt(m);
      f_(m, rt);
      return 0;
    }

   private:
    std::function<void(pc98::Machine&, addinrt::Runtime&)> f_;
  };
  pc98::Machine machine;
  machine.processes().Register("PREVIEW", 0x400, [body] { return std::make_unique<Body>(body); });
  pc98::ExecResult r = machine.processes().Exec("PREVIEW", "");
  ASSERT_FALSE(r.faulted) << r.fault;
}

Screens Dump(pc98::Machine& m) {
  return {pc98::DumpText(m.memory(), m.screen()), pc98::DumpAttributes(m.memory(), m.screen())};
}

// The two hex digits of cell (col, row).
std::string AttrAt(const Screens& s, int col, int row) { return s.attrs[row - 1].substr(2 * (col - 1), 2); }

Screens DrawnOnBlankScreen(PreviewGroup group, const ColorTableCopy& table) {
  Screens shown;
  RunWithRuntime([&](pc98::Machine& m, addinrt::Runtime& rt) {
    rt.console().ClearScreen();
    Preview preview(rt);
    preview.Draw(group, table);
    shown = Dump(m);
  });
  return shown;
}

std::vector<std::string> Golden(const std::string& name) {
  std::ifstream in(std::string(KX_SOURCE_DIR) + "/color/testdata/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& l : lines) out << l << "\n";
  return out.str();
}

TEST(Preview, PiecesStandWhereTheHostsScreensDo) {
  struct Case {
    PreviewGroup group;
    const char* golden;
  };
  for (const Case& c :
       {Case{PreviewGroup::kMenuGroup, "menu_group.txt"}, Case{PreviewGroup::kBoxGroup, "box_group.txt"}}) {
    Screens s = DrawnOnBlankScreen(c.group, DefaultScheme());
    EXPECT_EQ(Joined(s.text), Joined(Golden(c.golden))) << c.golden;
  }
}

TEST(Preview, SampleFilesShowTheirStateColours) {
  ColorTableCopy table = DefaultScheme();
  const uint16_t states[4] = {0x0001, 0x0102, 0x0303, 0x0004};  // set, drawn, error, setting
  table.set_word(off::kFileWindow + 10, states[0]);
  table.set_word(off::kFileWindow + 8, states[1]);
  table.set_word(off::kFileWindow + 12, states[2]);
  table.set_word(off::kFileWindow + 14, states[3]);
  Screens s = DrawnOnBlankScreen(PreviewGroup::kMenuGroup, table);
  const char* bytes[4] = {"21", "83", "A7", "41"};
  for (int n = 0; n < 4; ++n)
    for (int col = 22; col <= 35; ++col) EXPECT_EQ(AttrAt(s, col, 4 + n), bytes[n]) << n << col;
}

TEST(Preview, ShadowsFollowTheirSwitches) {
  // The file window's own switch; the message boxes follow the single
  // message switch, not the set they borrow their other words from.
  ColorTableCopy table = DefaultScheme();
  table.set_word(off::kFileWindow + 16, 1);
  table.set_word(2, 1);
  Screens shadowed = DrawnOnBlankScreen(PreviewGroup::kBoxGroup, table);
  EXPECT_EQ(AttrAt(shadowed, 80, 24), "01");  // beside the file window's box
  EXPECT_EQ(AttrAt(shadowed, 50, 25), "01");  // below it
  EXPECT_EQ(AttrAt(shadowed, 76, 20), "01");  // beside the "Merging" box at (51, 18)

  table = DefaultScheme();
  table.set_word(off::kFileSelect + 16, 1);
  Screens plain = DrawnOnBlankScreen(PreviewGroup::kBoxGroup, table);
  EXPECT_EQ(AttrAt(plain, 50, 25), "E1");
  EXPECT_EQ(AttrAt(plain, 76, 20), "21");  // the file window's background
}

TEST(Preview, RemovingGivesTheScreenBackCleared) {
  for (PreviewGroup group : {PreviewGroup::kMenuGroup, PreviewGroup::kBoxGroup}) {
    ColorTableCopy table = DefaultScheme();
    table.set_word(off::kFileWindow + 16, 1);  // a shadow on the last row too
    RunWithRuntime([&](pc98::Machine& m, addinrt::Runtime& rt) {
      rt.console().SetAttribute(0x0005);
      for (int row = 1; row <= 25; ++row) rt.windows().WriteAt(1, row, std::string(80, 'x'), 0x0005);
      Preview preview(rt);
      preview.Draw(group, table);
      preview.Draw(group, table);  // drawn again after a change
      preview.Remove();
      EXPECT_EQ(rt.windows().depth(), 0);
      Screens s = Dump(m);
      for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(s.text[row - 1], std::string(20, 'x')) << row;
        EXPECT_EQ(AttrAt(s, 20, row), "61") << row;
        EXPECT_EQ(AttrAt(s, 21, row), "E1") << row;
        EXPECT_EQ(AttrAt(s, 80, row), "E1") << row;
      }
    });
  }
}

TEST(Preview, GraphicsShowsNone) {
  RunWithRuntime([&](pc98::Machine& m, addinrt::Runtime& rt) {
    rt.windows().WriteAt(30, 5, "host", 0x0005);
    Screens before = Dump(m);
    Preview preview(rt);
    preview.Draw(PreviewGroup::kNone, DefaultScheme());
    Screens after = Dump(m);
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.attrs, before.attrs);
    EXPECT_EQ(rt.windows().depth(), 0);
  });
}

}  // namespace
}  // namespace color
