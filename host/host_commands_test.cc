#include "host/host_commands.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(BatchTest, LinesBecomeCommands) {
  util::Result<std::vector<HostCommand>> b = ParseBatch(
      "# a comment\r\n"
      "\n"
      "run hosttest --screen --attrs  a<CR>\n"
      "run HostTest\n"
      "screen\n"
      "dump\n"
      "exit",
      pc98::kNormalScreen);
  ASSERT_TRUE(b.ok()) << b.error();
  ASSERT_EQ(b->size(), 5u);
  const auto& first = std::get<RunCommand>((*b)[0]);
  EXPECT_EQ(first.name, "HOSTTEST");
  EXPECT_TRUE(first.screen);
  EXPECT_TRUE(first.attrs);
  EXPECT_TRUE(first.report);
  // One blank ends the options; the script keeps the second.
  ASSERT_EQ(first.script.size(), 3u);
  EXPECT_EQ(first.script[0].key.ch, ' ');
  EXPECT_EQ(first.script[2].key.ch, 0x0D);
  const auto& second = std::get<RunCommand>((*b)[1]);
  EXPECT_FALSE(second.screen);
  EXPECT_TRUE(second.script.empty());
  EXPECT_TRUE(std::holds_alternative<ScreenCommand>((*b)[2]));
  EXPECT_TRUE(std::holds_alternative<DumpCommand>((*b)[3]));
  EXPECT_TRUE(std::holds_alternative<ExitCommand>((*b)[4]));
}

TEST(BatchTest, AnyBadLineRefusesTheWholeBatch) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"dump\nlaunch fft\n", "batch line 2: unknown command \"launch\""},
      {"run\n", "batch line 1: run needs an add-in name"},
      {"dump\n\nrun nosuch\n",
       "batch line 3: unknown add-in \"nosuch\" (fft, calc, prmconv, fitlegend, color, key, mouse)"},
      {"run hosttest <BAD>\n", "batch line 1: key script, position 1: unknown token <BAD>"},
      {"dump now\n", "batch line 1: dump takes no arguments"},
  };
  for (const Case& c : cases) {
    util::Result<std::vector<HostCommand>> b = ParseBatch(c.text, pc98::kNormalScreen);
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.error(), c.says);
  }
}

}  // namespace
}  // namespace host
