// The guessing game, built against the installed kit, played through the
// test kit alone: a caller who halves the range each time wins, the win
// goes into the high scores every node shares, and a hang-up mid-game ends
// the call in order.
#include <doorkit/testing.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "shared_data_dir.h"

namespace {

using namespace std::chrono_literals;
namespace dt = doorkit::testing;

// Nearly every test waits for this prompt, with a longer limit than later waits, as the sign that
// the door has started and is ready for keys.
const char* const FirstPrompt = "Guess 1:";

// Only the program and the handle are set. A test adds files, time left or line type to the
// returned setup before it makes the door from it.
dt::DoorSetup GuessSetup(const std::string& handle) {
  dt::DoorSetup setup;
  setup.Program = GUESS_DOOR_PROGRAM;
  setup.Caller.Handle = handle;
  return setup;
}

// Searching backwards from position 0 can match at the start of the row and nowhere else.
bool StartsWith(const std::string& row, const std::string& start) { return row.rfind(start, 0) == 0; }

// The door's answer to a guess: "too low", "too high" or "it is", read from
// the row that starts with the guess; "" when none came in time.
std::string AnswerTo(dt::DoorUnderTest& door, int guess) {
  // The number and the space after it keep answers apart: a guess of 5 does not match the row "50
  // is too low". Rows of earlier guesses may still be on the screen, so the result is sure only
  // while no guess is repeated within a game.
  const std::string number = std::to_string(guess);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    // Output gets a moment to arrive before each look at the screen, which also keeps the loop
    // from spinning until the deadline.
    door.Settle(50ms);
    for (const std::string& row : door.Screen()) {
      if (StartsWith(row, number + " is too low")) return "too low";
      if (StartsWith(row, number + " is too high")) return "too high";
      if (StartsWith(row, number + " it is!")) return "it is";
    }
  }
  return "";
}

// Secret stays 0, which is outside the range of 1 to 100, when the game ended without a win.
// Guesses counts every guess begun, the last one included.
struct Game {
  int Secret = 0;
  int Guesses = 0;
};

// Plays to the win by halving the range; the number and the guesses it took.
Game PlayToTheWin(dt::DoorUnderTest& door) {
  Game game;
  int low = 1, high = 100;
  // Each wrong guess leaves at most half the range: 100, 50, 25, 12, 6, 3, 1. Seven guesses are
  // therefore enough, and if the door's answers contradict each other, low passes high and the
  // loop ends.
  while (low <= high && game.Guesses < 10) {
    // If 50 is too low the range is 51 to 100 and the next guess 75; if that is too high, 51 to 74
    // gives 62.
    const int guess = (low + high) / 2;
    ++game.Guesses;
    // The count goes up before this wait because the door's prompts count from 1. EXPECT is used
    // since ASSERT cannot return from a function that gives back a value.
    EXPECT_TRUE(door.WaitForText("Guess " + std::to_string(game.Guesses) + ":")) << door.ScreenText();
    door.Type(std::to_string(guess));
    door.Press(dt::Key::Enter);
    const std::string answer = AnswerTo(door, guess);
    if (answer == "it is") {
      game.Secret = guess;
      return game;
    }
    // The tried number itself leaves the range, or a range of one would never become empty. No
    // answer in time breaks off to the failure below.
    if (answer == "too low") low = guess + 1;
    else if (answer == "too high") high = guess - 1;
    else break;
  }
  ADD_FAILURE() << "no win:\n" << door.ScreenText();
  return game;
}

// Eight guesses is one more than a halving caller can need, so every filler ranks below the
// caller. The number in the name shows which row was dropped.
std::string Filler(int n) { return "8\tFiller " + std::to_string(n) + "\r\n"; }

TEST(GuessDoor, AHalvingCallerWinsAndTheWinTakesItsPlaceInTheTopTen) {
  dt::DoorSetup setup = GuessSetup("Zoe");
  setup.TcpLine = true;
  std::string table = "2\tAlice\r\n";
  // Alice and nine fillers make ten rows, so the table is full before the win.
  for (int n = 1; n <= 9; ++n) table += Filler(n);
  setup.Files["GUESS.TOP"] = table;
  dt::DoorUnderTest door(setup);
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstPrompt, 20s)) << door.ScreenText();
  const Game game = PlayToTheWin(door);
  ASSERT_GE(game.Guesses, 1);
  ASSERT_LE(game.Guesses, 7);
  // The door writes "1 guess." in the singular, which happens when the first guess, 50, is the
  // number.
  const std::string plural = game.Guesses == 1 ? " guess." : " guesses.";
  EXPECT_TRUE(door.WaitForText(std::to_string(game.Secret) + " it is! You got it in " +
                               std::to_string(game.Guesses) + plural)) << door.ScreenText();
  ASSERT_TRUE(door.WaitForText("High scores: fewest guesses")) << door.ScreenText();
  // Zoe's row: first when she beat Alice's two, second otherwise.
  const std::string place = game.Guesses < 2 ? "1. Zoe" : "2. Zoe";
  EXPECT_TRUE(door.WaitForText(place)) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("Press any key to return to the BBS")) << door.ScreenText();
  door.Press(dt::Key::Enter);
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();

  // Ten kept, best first; the last filler gave way.
  std::string expected = "2\tAlice\r\n";
  const std::string zoe = std::to_string(game.Guesses) + "\tZoe\r\n";
  // A tie with Alice's two leaves Alice first. With four guesses the file is Alice, then Zoe with
  // 4, then fillers 1 to 8.
  expected = game.Guesses < 2 ? zoe + expected : expected + zoe;
  for (int n = 1; n <= 8; ++n) expected += Filler(n);
  EXPECT_EQ(door.ReadNodeFile("GUESS.TOP"), expected);
}

// Two callers on two nodes guessing in step, one guess each a round, so
// their wins land on the shared table close together.
TEST(GuessDoor, TwoNodesWinningAtOnceBothTakeTheirPlaceInTheSharedTable) {
  // Declared before the doors, so it is destroyed after them.
  SharedDataDir shared;
  dt::DoorSetup annSetup = GuessSetup("Ann"), bobSetup = GuessSetup("Bob");
  annSetup.TcpLine = bobSetup.TcpLine = true;
  bobSetup.Caller.Node = 2;
  shared.ShareWith(annSetup);
  shared.ShareWith(bobSetup);
  dt::DoorUnderTest ann(annSetup), bob(bobSetup);
  // Each player keeps a range of their own, as the two games need not have the same number. Door
  // points at the locals above and owns nothing.
  struct Player {
    dt::DoorUnderTest* Door;
    int Low = 1, High = 100, Guesses = 0;
    bool Won = false;
  };
  std::vector<Player> players = {{&ann}, {&bob}};
  for (Player& p : players) p.Door->Start();
  // Seven rounds are enough for any number from 1 to 100. A player who has won is skipped and left
  // at the closing screen while the other plays on.
  for (int round = 1; round <= 7 && !(players[0].Won && players[1].Won); ++round) {
    for (Player& p : players) {
      if (p.Won) continue;
      ASSERT_TRUE(p.Door->WaitForText("Guess " + std::to_string(round) + ":", 20s)) << p.Door->ScreenText();
      p.Door->Type(std::to_string((p.Low + p.High) / 2));
    }
    // Both guesses are already typed, so the two Enters go out with no waiting between them.
    for (Player& p : players)
      if (!p.Won) p.Door->Press(dt::Key::Enter);
    for (Player& p : players) {
      if (p.Won) continue;
      // The same guess as was typed above, since the range has not changed in this round.
      const int guess = (p.Low + p.High) / 2;
      const std::string answer = AnswerTo(*p.Door, guess);
      ASSERT_FALSE(answer.empty()) << p.Door->ScreenText();
      p.Guesses = round;
      p.Won = answer == "it is";
      if (answer == "too low") p.Low = guess + 1;
      if (answer == "too high") p.High = guess - 1;
    }
  }
  for (Player& p : players) {
    ASSERT_TRUE(p.Won) << p.Door->ScreenText();
    ASSERT_TRUE(p.Door->WaitForText("Press any key to return to the BBS")) << p.Door->ScreenText();
    p.Door->Press(dt::Key::Enter);
    EXPECT_EQ(p.Door->WaitForExit(), 0) << p.Door->Stderr();
  }
  // Best first; on a tie either may be first, as either may have won first.
  const std::string annRow = std::to_string(players[0].Guesses) + "\tAnn\r\n";
  const std::string bobRow = std::to_string(players[1].Guesses) + "\tBob\r\n";
  // Read after both doors have ended, so both wins are already written.
  const std::string table = shared.Read("GUESS.TOP");
  if (players[0].Guesses == players[1].Guesses) {
    EXPECT_TRUE(table == annRow + bobRow || table == bobRow + annRow) << table;
  } else {
    EXPECT_EQ(table, players[0].Guesses < players[1].Guesses ? annRow + bobRow : bobRow + annRow);
  }
}

TEST(GuessDoor, TheFirstWinStartsTheHighScoresAndTheTimeLeftIsShown) {
  dt::DoorSetup setup = GuessSetup("Zoe");
  setup.Caller.MinutesLeft = 42;
  dt::DoorUnderTest door(setup);
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstPrompt, 20s)) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("G U E S S   T H E   N U M B E R")) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("min left] Guess 1:")) << door.ScreenText();
  const std::string screen = door.ScreenText();
  // A minute may run out between the start and the prompt, so 41 is accepted too.
  EXPECT_TRUE(screen.find("[42 min left]") != std::string::npos || screen.find("[41 min left]") != std::string::npos)
      << screen;
  // Out of range is asked again, and counts for nothing.
  door.Type("0");
  door.Press(dt::Key::Enter);
  EXPECT_TRUE(door.WaitForText("A number from 1 to 100, please.")) << door.ScreenText();
  // The game still begins at "Guess 1:" after the refused 0. Had the door counted it, the count in
  // the file compared below would be one too high.
  const Game game = PlayToTheWin(door);
  ASSERT_TRUE(door.WaitForText("Press any key to return to the BBS")) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("1. Zoe")) << door.ScreenText();
  door.Press(dt::Key::Enter);
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  EXPECT_EQ(door.ReadNodeFile("GUESS.TOP"), std::to_string(game.Guesses) + "\tZoe\r\n");
}

TEST(GuessDoor, TheSysopsTitleScreenIsShownInsteadOfTheDoorsOwn) {
  dt::DoorSetup setup = GuessSetup("Zoe");
  setup.Files["GUESS.ANS"] = "\x1b[1;33mWelcome to the Guessing Cave\x1b[0m\r\n";
  dt::DoorUnderTest door(setup);
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstPrompt, 20s)) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("Welcome to the Guessing Cave")) << door.ScreenText();
  // A missing text cannot be waited for, so this looks only once the prompt, which follows the
  // title, is up.
  EXPECT_EQ(door.ScreenText().find("G U E S S"), std::string::npos) << door.ScreenText();
  door.DropCarrier();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
}

TEST(GuessDoor, AHangUpMidGameEndsTheCallInOrderAndRecordsNothing) {
  dt::DoorUnderTest door(GuessSetup("Zoe"));
  door.Start();
  ASSERT_TRUE(door.WaitForText(FirstPrompt, 20s)) << door.ScreenText();
  door.Type("50");
  door.Press(dt::Key::Enter);
  const std::string answer = AnswerTo(door, 50);
  ASSERT_FALSE(answer.empty()) << door.ScreenText();
  // 50 may be the number itself. Then there is no second prompt and the win may be recorded, so
  // these checks apply only to an unfinished game.
  if (answer != "it is") {
    ASSERT_TRUE(door.WaitForText("Guess 2:")) << door.ScreenText();
    // No Enter follows, so the line drops with a guess half typed.
    door.Type("1");
  }
  door.DropCarrier();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  if (answer != "it is") {
    EXPECT_EQ(door.ReadNodeFile("GUESS.TOP"), "");
  }
  const std::vector<std::string> log = door.NodeFileLines("TALV.LOG");
  bool carrierLost = false;
  for (const std::string& line : log) carrierLost = carrierLost || line.find("Carrier lost.") != std::string::npos;
  EXPECT_TRUE(carrierLost) << door.ReadNodeFile("TALV.LOG");
}

}  // namespace
