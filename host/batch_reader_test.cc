#include "host/batch_reader.h"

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
      {"fit 1 \x1b]52;c;SGk=\a\n",
       "batch line 1: fit: unknown model \"<$1B>]52;c;SGk=<$07>\" (poly1..poly5, power, exp, log)"},
      {"remove \x9b"
       "31m\n",
       "batch line 1: remove: the entry is a number from 1 to 20, not \"<$9B>31m\""},
  };
  for (const Case& c : cases) {
    util::Result<Batch> b = ParseBatch(c.text, pc98::kNormalScreen);
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.error(), c.says);
  }
}

TEST(BatchTest, NumbersAreReadAsTheCommandLineWritesThemAndBoundedWhereTheCommandSays) {
  util::Result<Batch> b =
      ParseBatch("add A.DAT --x +3 --y \" 4\" --skip 0\nfit 20 poly1\nremove 25\n", pc98::kNormalScreen);
  ASSERT_TRUE(b.ok()) << b.error();
  const auto& add = std::get<AddCommand>(b->commands[0]);
  EXPECT_EQ(add.xColumn, 3);
  EXPECT_EQ(add.yColumn, 4);
  EXPECT_EQ(add.skipLines, 0);
  EXPECT_EQ(add.plotKind, std::nullopt);
  EXPECT_EQ(std::get<graph::FitCommand>(b->commands[1]).entry, 20);
  // Whether the table holds entry 25 is the table's to say.
  EXPECT_EQ(std::get<RemoveCommand>(b->commands[2]).entry, 25);

  const struct {
    const char* line;
    const char* says;
  } refused[] = {
      {"add A.DAT --x 3.5", "add: --x is a number, not \"3.5\""},
      {"add A.DAT --y \"\"", "add: --y is a number, not \"\""},
      {"add A.DAT --skip z --x q", "add: --x is a number, not \"q\""},
      {"add A.DAT --plot-kind 99999999999", "add: --plot-kind is a number, not \"99999999999\""},
      {"fit 0 poly1", "fit: the entry is a number from 1 to 20, not \"0\""},
      {"fit 21 poly1", "fit: the entry is a number from 1 to 20, not \"21\""},
      {"fit \"\" poly1", "fit needs ENTRY and MODEL (poly1..poly5, power, exp, log)"},
      {"remove", "remove: the entry is a number from 1 to 20, not \"\""},
      {"remove 1e1", "remove: the entry is a number from 1 to 20, not \"1e1\""},
  };
  for (const auto& c : refused) {
    util::Result<Batch> r = ParseBatch(c.line, pc98::kNormalScreen);
    EXPECT_FALSE(r.ok()) << c.line;
    EXPECT_EQ(r.error(), std::string("batch line 1: ") + c.says);
  }
}

}  // namespace
}  // namespace host
