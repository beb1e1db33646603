#include "ui/input.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "platform/memory_console.h"

namespace pn {
namespace {

class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    InputInit();
    DetectMouse();
  }
  ScopedMemoryConsole console;
};

TEST_F(InputTest, ExtendedFlagSeparatesScanCodesFromCharacters) {
  console->Key(key::kF1, true).Key(';').Key(30).Key(30, true);
  EXPECT_EQ(ReadKey(), key::kF1);
  EXPECT_TRUE(Input().extended);
  EXPECT_EQ(ReadKey(), key::kF1);
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(ReadKey(), key::kEnter);  // Ctrl+^
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(ReadKey(), 30);  // Alt+A stays
  EXPECT_TRUE(Input().extended);
}

// Keys typed while the program was busy are kept, in order.
TEST_F(InputTest, TypeAheadIsKept) {
  console->TypeAhead('x').TypeAhead(key::kDown, true).Key('y');
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(ReadKey(), key::kDown);
  EXPECT_TRUE(Input().extended);
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_TRUE(console->ScriptDone());
}

// While the program works it takes the keys typed so far, without waiting
// for the next one.
TEST_F(InputTest, PollKeyTakesWhatWasTypedAndNeverWaits) {
  console->Key('n');  // typed later: not there yet
  std::uint8_t code = 0;
  EXPECT_FALSE(PollKey(code));
  EXPECT_EQ(console->Waits(), 0);
  PushKey('p', false);
  console->TypeAhead(key::kF5, true).TypeAhead(30);
  ASSERT_TRUE(PollKey(code));
  EXPECT_EQ(code, 'p');
  ASSERT_TRUE(PollKey(code));
  EXPECT_EQ(code, key::kF5);
  EXPECT_TRUE(Input().extended);
  ASSERT_TRUE(PollKey(code));
  EXPECT_EQ(code, key::kEnter);  // Ctrl+^, as ReadKey gives it
  EXPECT_FALSE(Input().extended);
  EXPECT_FALSE(PollKey(code));
  EXPECT_EQ(ReadKey(), 'n');
}

TEST_F(InputTest, PushedKeysComeFirstAndKeepTheClickFlag) {
  console->Click(3, 4).Key('z');
  EXPECT_EQ(ReadKey(), key::kMouseClick);
  ASSERT_TRUE(Input().mouseClick);
  PushKey(key::kDown, true);
  PushKey('a', false);
  console->TypeAhead('q');  // waits behind the pushed keys
  EXPECT_EQ(ReadKey(), key::kDown);
  const int waits = console->Waits();
  EXPECT_TRUE(Input().extended);
  EXPECT_TRUE(Input().mouseClick);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(console->Waits(), waits);  // pushed keys do not wait
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_EQ(ReadKey(), 'z');
  EXPECT_FALSE(Input().mouseClick);  // cleared by the new wait
}

TEST_F(InputTest, QueueHoldsFifteenKeys) {
  for (int i = 1; i <= 16; ++i) PushKey(static_cast<std::uint8_t>('A' + i - 1), false);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(ReadKey(), 'A' + i - 1);
  console->Key('!');
  EXPECT_EQ(ReadKey(), '!');  // the sixteenth was dropped
  // The queue wraps around and fills again after being drained.
  for (int i = 0; i < 15; ++i) PushKey(static_cast<std::uint8_t>('a' + i), true);
  PushKey('X', false);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ReadKey(), 'a' + i);
}

TEST_F(InputTest, ClickReportsTheReleaseCell) {
  console->ButtonDown(13, 7).ButtonUp(14, 8);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(Input().extended);
  EXPECT_TRUE(Input().mouseClick);
  EXPECT_EQ(Input().mouseColumn, 14);
  EXPECT_EQ(Input().mouseRow, 8);
}

// Holding the button, pressing a key and releasing gives the key and no
// click: every wait starts without a press seen.
TEST_F(InputTest, KeyWhileTheButtonIsHeldCancelsTheClick) {
  console->ButtonDown(5, 5).Key('k').ButtonUp(5, 5).Key('m');
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_FALSE(Input().mouseClick);
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(ReadKey(), 'm');
  EXPECT_FALSE(Input().mouseClick);
  EXPECT_TRUE(console->ScriptDone());
}

// Outside an entry field a paste is dropped whole; the next typed key comes.
TEST_F(InputTest, PasteIsDroppedWithoutATarget) {
  console->Paste("n1 -0").Key('y');
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_FALSE(Input().pasted);
}

TEST_F(InputTest, PasteReachesATargetAsCharactersUntilEnded) {
  console->Paste("abc").Key('d').Paste("xyz").Key('e');
  {
    PasteTarget field;
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_TRUE(Input().pasted);
    EXPECT_FALSE(Input().extended);
    EXPECT_EQ(ReadKey(), 'b');
    EndPaste();  // the rest of this paste is gone
    EXPECT_EQ(ReadKey(), 'd');
    EXPECT_FALSE(Input().pasted);
    EXPECT_EQ(ReadKey(), 'x');
  }
  // The field ended during the paste: the rest goes nowhere.
  EXPECT_EQ(ReadKey(), 'e');
  EXPECT_FALSE(Input().pasted);
}

// A console whose first events are already waiting when ReadKey is called.
class TypedAheadConsole : public Console {
 public:
  std::deque<InputEvent> waiting, later;
  bool EventWaiting() override { return !waiting.empty(); }
  InputEvent WaitEvent() override {
    std::deque<InputEvent>& from = waiting.empty() ? later : waiting;
    if (from.empty()) throw ScriptExhausted();
    const InputEvent event = from.front();
    from.pop_front();
    return event;
  }
  bool HasMouse() const override { return true; }
  void Tone() override {}
};

InputEvent Mouse(InputEvent::Kind kind, int column, int row) {
  return InputEvent{kind, 0, false, column, row};
}

TEST(InputTypeAhead, ClicksMadeWhileBusyAreKept) {
  TypedAheadConsole console;
  SetActiveConsole(&console);
  InputInit();
  DetectMouse();
  console.waiting = {Mouse(InputEvent::Kind::ButtonDown, 2, 2)};
  console.later = {Mouse(InputEvent::Kind::ButtonUp, 4, 6)};
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(Input().mouseClick);
  EXPECT_EQ(Input().mouseColumn, 4);
  EXPECT_EQ(Input().mouseRow, 6);

  // A whole click made while the program was busy is kept like a key.
  console.waiting = {Mouse(InputEvent::Kind::ButtonDown, 2, 2),
                     Mouse(InputEvent::Kind::ButtonUp, 2, 3)};
  console.later = {InputEvent{InputEvent::Kind::Key, 'b', false, 1, 1}};
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(Input().mouseClick);
  EXPECT_EQ(Input().mouseRow, 3);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_FALSE(Input().mouseClick);
  SetActiveConsole(nullptr);
}

TEST_F(InputTest, MouseEventsAreIgnoredWithoutAMouse) {
  console->SetMouse(false);
  DetectMouse();
  EXPECT_FALSE(Input().mousePresent);
  console->Click(3, 3).Key('x');
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_FALSE(Input().mouseClick);
}

}  // namespace
}  // namespace pn

namespace pn {
namespace {

// A request comes to the handler where the program waits; the wait goes on
// when it says so, with the handler's own keys and clicks gone. The same
// request while the handler is busy with it is dropped; another one is not.
TEST_F(InputTest, EndRequestsGoToTheHandlerWhichMayGoOn) {
  std::vector<std::string> seen;
  SetEndRequestHandler([&seen](EndRequest request) {
    seen.push_back(request == EndRequest::Interrupt ? "interrupt" : "hang-up");
    if (request == EndRequest::Interrupt) {
      const std::uint8_t answer = ReadKey();  // its question
      seen.push_back("answer " + std::to_string(answer) + (Input().mouseClick ? " click" : ""));
    }
    return false;
  });
  console->Key('a').EndRequested(EndRequest::Interrupt);
  console->EndRequested(EndRequest::Interrupt).EndRequested(EndRequest::Hangup).Click(5, 5);
  console->Key('b');
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_FALSE(Input().mouseClick);
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(seen, (std::vector<std::string>{"interrupt", "hang-up", "answer 0 click"}));
  SetEndRequestHandler(nullptr);
}

// Without a handler, or when it says so, the request ends the program as its
// signal would.
TEST_F(InputTest, EndRequestsEndTheProgramAsTheirSignalWould) {
  EXPECT_EXIT(
      {
        console->EndRequested(EndRequest::Terminate);
        ReadKey();
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(
      {
        SetEndRequestHandler([](EndRequest) { return true; });
        console->Key('a').EndRequested(EndRequest::Interrupt);
        ReadKey();
        ReadKey();
      },
      testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(
      {
        console->EndRequested(EndRequest::TerminalGone);
        ReadKey();
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace pn
