#include "pc98/scripted_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc98/machine.h"

namespace pc98 {
namespace {

ScriptEvent Key(uint8_t ch, uint32_t delay = 0) {
  ScriptEvent e;
  e.key = {ch, 0, 0};
  e.delayMs = delay;
  return e;
}
ScriptEvent Move(int x, int y, uint32_t delay = 0, bool withPrevious = false) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::kMouseMove;
  e.x = x;
  e.y = y;
  e.delayMs = delay;
  e.withPrevious = withPrevious;
  return e;
}
ScriptEvent Left(bool down, uint32_t delay = 0, bool withPrevious = false) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::kMouseButton;
  e.button = 0;
  e.down = down;
  e.delayMs = delay;
  e.withPrevious = withPrevious;
  return e;
}
ScriptEvent Screen(uint32_t delay = 0) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::kScreen;
  e.delayMs = delay;
  return e;
}

class ScriptedInputTest : public ::testing::Test {
 protected:
  void Play(std::vector<ScriptEvent> events) {
    script_ = std::make_unique<ScriptedInput>(std::move(events));
    script_->SetScreenHook([this] { screens_.push_back(machine_.clock().NowMs()); });
    machine_.SetInputSource(script_.get());
  }
  uint64_t Now() { return machine_.clock().NowMs(); }
  uint16_t Count(uint16_t function) { return machine_.Int33({function, 0, 0, 0}).bx; }

  Machine machine_;
  std::unique_ptr<ScriptedInput> script_;
  std::vector<uint64_t> screens_;
};

TEST_F(ScriptedInputTest, KeysWithWaitsInVirtualTime) {
  machine_.clock().AdvanceTo(1000);  // the script starts when it is first asked
  Play({Key('a'), Key('b', 100), Screen(50), Key('c'), Key('d', 40)});
  Keyboard& kb = machine_.keyboard();

  EXPECT_EQ(kb.ReadByte(), 'a');
  EXPECT_EQ(Now(), 1000u);
  EXPECT_EQ(kb.ReadByte(), 'b');
  EXPECT_EQ(Now(), 1100u) << "the clock jumped to the key";
  EXPECT_EQ(kb.ReadByte(), 'c');
  EXPECT_EQ(screens_, (std::vector<uint64_t>{1150}));
  EXPECT_EQ(Now(), 1150u);

  // A console wait brings no key, even one that falls due in it; the key
  // comes when asked for, and the time it is taken then counts.
  machine_.clock().Wait(500);
  EXPECT_TRUE(kb.empty());
  EXPECT_EQ(kb.ReadByte(), 'd');
  EXPECT_EQ(Now(), 1650u);
  EXPECT_TRUE(script_->finished());

  try {
    kb.KeyAvailable();
    FAIL() << "no fault";
  } catch (const MachineFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kInputExhausted);
    EXPECT_STREQ(f.what(), "input script exhausted");
  }
}

// After a mouse group the program has the poll that follows HostService's
// answer to itself; a key taken there would win over that answer.
TEST_F(ScriptedInputTest, MouseGroupThenATurnOfItsOwnThenTheNextStep) {
  Play({Move(100, 40), Left(true, 0, true), Left(false, 30), Key('q', 20), Screen(), Key('r')});
  MouseDriver& mouse = machine_.mouse();
  Keyboard& kb = machine_.keyboard();

  EXPECT_FALSE(kb.KeyAvailable()) << "the move and the press together";
  EXPECT_EQ(mouse.x(), 100);
  EXPECT_EQ(mouse.y(), 40);
  EXPECT_TRUE(mouse.down(0));
  EXPECT_EQ(Count(5), 1);
  EXPECT_FALSE(kb.KeyAvailable()) << "the turn that answers the press";
  EXPECT_TRUE(mouse.down(0));
  EXPECT_EQ(Now(), 0u);

  EXPECT_FALSE(kb.KeyAvailable()) << "then the release, 30 ms later";
  EXPECT_FALSE(mouse.down(0));
  EXPECT_EQ(Count(6), 1);
  EXPECT_EQ(Now(), 30u);
  EXPECT_FALSE(kb.KeyAvailable()) << "the turn that answers the release";
  EXPECT_EQ(Now(), 30u) << "no time passes in it";

  // The key keeps its spacing from the release; keys owe no turn.
  EXPECT_EQ(kb.ReadByte(), 'q');
  EXPECT_EQ(Now(), 50u);
  EXPECT_EQ(kb.ReadByte(), 'r');
  EXPECT_EQ(screens_, (std::vector<uint64_t>{50}));

  // Mouse steps a console wait applied owe the turn too.
  Play({Left(true), Left(false, 10), Key('k')});
  ASSERT_FALSE(kb.KeyAvailable());
  EXPECT_FALSE(kb.KeyAvailable());
  machine_.clock().Wait(10);
  EXPECT_EQ(Count(6), 1);
  EXPECT_FALSE(kb.KeyAvailable());
  EXPECT_EQ(kb.ReadByte(), 'k');
}

TEST_F(ScriptedInputTest, ALastMouseStepLeavesTheProgramOneMoreTurn) {
  Play({Move(100, 40), Left(true, 0, true), Left(false, 0, true)});
  Keyboard& kb = machine_.keyboard();
  EXPECT_FALSE(kb.KeyAvailable()) << "the click";
  EXPECT_FALSE(kb.KeyAvailable()) << "the turn in which HostService answers it";
  EXPECT_THROW(kb.KeyAvailable(), MachineFault);

  // After a key there is no such turn: the key itself is the answer.
  Play({Key('k')});
  EXPECT_EQ(kb.ReadByte(), 'k');
  EXPECT_THROW(kb.KeyAvailable(), MachineFault);
}

TEST_F(ScriptedInputTest, ConsoleWaitsApplyTheMouseStepsThatFellDue) {
  Play({Move(8, 16), Left(true, 0, true), Left(false, 20), Left(true, 20), Left(false, 20), Key('x'), Left(true, 0)});
  Keyboard& kb = machine_.keyboard();
  Clock& clock = machine_.clock();
  ASSERT_FALSE(kb.KeyAvailable());  // the first press, at 0
  EXPECT_EQ(Count(5), 1);

  clock.Wait(10);
  EXPECT_EQ(Count(6), 0) << "the release is due at 20";
  clock.Wait(10);
  EXPECT_EQ(Count(6), 1);
  // One long wait takes both steps that fell in it, each at its own time,
  // and stops at the key.
  clock.Wait(100);
  EXPECT_EQ(Count(5), 1);
  EXPECT_EQ(Count(6), 1);
  EXPECT_TRUE(kb.empty());
  EXPECT_EQ(script_->remaining(), 2u);
  EXPECT_EQ(kb.ReadByte(), 'x');
  EXPECT_EQ(Now(), 120u);
}

TEST_F(ScriptedInputTest, FirstWaitStartsTheScriptClock) {
  machine_.clock().AdvanceTo(500);
  Play({Left(true, 30), Screen(0), Left(false, 0)});
  machine_.clock().Wait(20);  // starts at 520: the press is due at 550
  EXPECT_EQ(Count(5), 0);
  machine_.clock().Wait(30);
  EXPECT_EQ(Count(5), 1);
  machine_.clock().Wait(30);
  EXPECT_EQ(Count(6), 0) << "a screen step stops the walk";
  EXPECT_TRUE(screens_.empty());
}

}  // namespace
}  // namespace pc98
