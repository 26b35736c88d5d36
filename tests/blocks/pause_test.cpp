// Pause: the prompt stands on the caller's screen while the door waits, and
// after the key the row reads as it did before.
#include "blocks/pause.h"
#include "blocks/blocks_fixture.h"

namespace {

class PauseTest : public BlocksTest {
 protected:
  // Plays a pause at column 5 of row 3 after some text, the caller's key
  // typed only once the door waits for it; what the caller's row showed at
  // that moment is kept.
  Key PlayPause(const std::string& prompt, const std::string& key) {
    DoorGotoXY(1, 3);
    Write("Done");
    ticking_.OnRead = [this, key] {
      if (!line.Typed.empty() || typed_) return;
      whileWaiting_ = Caller().Row(3);
      line.Type(key);
      typed_ = true;
    };
    return prompt.empty() ? Pause() : Pause(prompt);
  }

  std::string whileWaiting_;
  bool typed_ = false;
};

TEST_F(PauseTest, ThePromptShowsWhileTheDoorWaitsAndGoesAfterTheKey) {
  Ansi();
  EXPECT_EQ(PlayPause("", "x"), CharKey('x'));
  EXPECT_EQ(whileWaiting_, std::string("Done") + DefaultPausePrompt);
  EXPECT_EQ(Caller().Row(3), "Done");
  EXPECT_EQ(Caller().CursorX(), 5);
  EXPECT_EQ(ScreenRowText(3), "Done");
  EXPECT_EQ(CrtWhereX(), 5);
}

TEST_F(PauseTest, ADoorsOwnPromptAndTheKeyPressedComeBack) {
  Ansi();
  EXPECT_EQ(PlayPause(" -- more --", "\x1b[B"), Key::Down);
  EXPECT_EQ(whileWaiting_, "Done -- more --");
  EXPECT_EQ(Caller().Row(3), "Done");
}

TEST_F(PauseTest, ColourCodesInThePromptTakeNoRoomWhenItIsRubbedOut) {
  Ansi();
  PlayPause("`F14:[more]", "x");
  EXPECT_EQ(whileWaiting_, "Done[more]");
  EXPECT_EQ(Caller().Row(3), "Done");
  EXPECT_EQ(Caller().CursorX(), 5);
}

TEST_F(PauseTest, APlainCallersPromptIsRubbedOutWithBackspaces) {
  Plain();
  PlayPause("", "\r");
  EXPECT_EQ(whileWaiting_, std::string("Done") + DefaultPausePrompt);
  EXPECT_EQ(Caller().Row(3), "Done");
  EXPECT_EQ(ScreenRowText(3), "Done");
}

}  // namespace
