#include "host/host_commands.h"

#include <gtest/gtest.h>

#include "host/testing/hosttest_program.h"

namespace host {
namespace {

TEST(BatchTest, LinesBecomeCommands) {
  kxtest::RegisterHostTest();
  util::Result<Batch> b = ParseBatch(
      "# a comment\r\n"
      "\n"
      "run hosttest --screen --attrs  a<CR>\n"
      "run HostTest\n"
      "screen\n"
      "dump\n"
      "exit",
      pc98::kNormalScreen);
  ASSERT_TRUE(b.ok()) << b.error();
  const std::vector<HostCommand>& c = b->commands;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(b->lines, (std::vector<int>{3, 4, 5, 6, 7}));
  const auto& first = std::get<RunCommand>(c[0]);
  EXPECT_EQ(first.name, "HOSTTEST");
  EXPECT_TRUE(first.screen);
  EXPECT_TRUE(first.attrs);
  EXPECT_TRUE(first.report);
  // One blank ends the options; the script keeps the second.
  ASSERT_EQ(first.script.size(), 3u);
  EXPECT_EQ(first.script[0].key.ch, ' ');
  EXPECT_EQ(first.script[2].key.ch, 0x0D);
  const auto& second = std::get<RunCommand>(c[1]);
  EXPECT_FALSE(second.screen);
  EXPECT_TRUE(second.script.empty());
  EXPECT_TRUE(std::holds_alternative<ScreenCommand>(c[2]));
  EXPECT_TRUE(std::holds_alternative<DumpCommand>(c[3]));
  EXPECT_TRUE(std::holds_alternative<ExitCommand>(c[4]));
}

TEST(BatchTest, ALineTakesNothingFromTheLineBefore) {
  util::Result<Batch> b = ParseBatch(
      "plot --text\nplot\n"
      "add \"A:\\MY RUN.DAT\" --x 3 --legend \"a b\"\nadd B.DAT\n"
      "set a=1 b=2\nset c=3\n",
      pc98::kNormalScreen);
  ASSERT_TRUE(b.ok()) << b.error();
  ASSERT_EQ(b->commands.size(), 6u);
  EXPECT_TRUE(std::get<graph::PlotCommand>(b->commands[0]).text);
  EXPECT_FALSE(std::get<graph::PlotCommand>(b->commands[1]).text);
  const auto& first = std::get<AddCommand>(b->commands[2]);
  EXPECT_EQ(first.typedPath, "A:\\MY RUN.DAT");
  EXPECT_EQ(first.xColumn, 3);
  EXPECT_EQ(first.legend, "a b");
  const auto& second = std::get<AddCommand>(b->commands[3]);
  EXPECT_EQ(second.xColumn, std::nullopt);
  EXPECT_EQ(second.legend, std::nullopt);
  EXPECT_EQ(std::get<SetCommand>(b->commands[5]).assignments, std::vector<std::string>{"c=3"});
}

TEST(BatchTest, AnyBadLineRefusesTheWholeBatch) {
  kxtest::RegisterHostTest();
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
      {"dump --help\n", "batch line 1: \"dump --help\" is for the command line"},
      // Checked before anything runs, not when the line comes.
      {"set a=1\nadd \"A:\\MY RUN.DAT\n", "batch line 2: a quote is not closed"},
      {"dump\nsave A:\\OUT.TXT\n", "batch line 2: save: a parameter file ends in .PRM or .DPM, not \"A:\\OUT.TXT\""},
      {"plot --out graph.pdf\n", "batch line 1: plot: \"graph.pdf\": the picture is FILE.svg or FILE.png"},
      // Nothing from the line reaches the terminal raw.
      {"\x1b[2J\n", "batch line 1: unknown command \"<$1B>[2J\""},
      {"fit 1 \x1b]52;c;SGk=\a\n", "batch line 1: fit: unknown model \"<$1B>]52;c;SGk=<$07>\" (poly1..poly5, power, exp, log)"},
      {"remove \x9b" "31m\n", "batch line 1: remove: the entry is a number from 1 to 20, not \"<$9B>31m\""},
  };
  for (const Case& c : cases) {
    util::Result<Batch> b = ParseBatch(c.text, pc98::kNormalScreen);
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.error(), c.says);
  }
}

}  // namespace
}  // namespace host
