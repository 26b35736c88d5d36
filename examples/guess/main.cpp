// Guess: the door thinks of a number from 1 to 100 and the caller guesses
// it, told "higher" or "lower" each time; the fewest guesses make the high
// scores every node shares.
#include <doorkit/doorkit.h>

#include <random>
#include <string>

#include "high_scores.h"

using namespace doorkit;

namespace {
constexpr int Lowest = 1, Highest = 100;

// The name on the high scores: the caller's handle, or their name when
// they have none.
std::string ScoreName() {
  const std::string handle = TrimStr(CallerHandle());
  return handle.empty() ? CallerName() : handle;
}

// GUESS.ANS (or .AVT, .ASC) when the sysop put one beside the door, else a
// title of its own.
void ShowTitle() {
  ClearScreen();
  if (DisplayFile("GUESS", "", 0) == DisplayResult::NotFound) {
    DrawBox(20, 2, 40, 3, BoxStyle::Single, 0x1F);
    Print("`white on blue`{:^38}", "G U E S S   T H E   N U M B E R");
    GotoXY(1, 6);
    PrintLn("`lightgray on black`I am thinking of a number from {} to {}.", Lowest, Highest);
  }
  WriteLn();
}

int AskGuess(int count) {
  for (;;) {
    Print("`darkgray`[{} min left] `lightcyan`Guess {}: `yellow`", MinutesLeft(), count);
    std::string typed;
    LineInput(typed, 3, CharRange('0', '9'), CharsOf("\r"), ' ');
    WriteLn();
    const int guess = StrToInt(TrimStr(typed));
    if (guess >= Lowest && guess <= Highest) return guess;
    PrintLn("`lightred`A number from {} to {}, please.", Lowest, Highest);
  }
}

// Guesses until the caller has it; how many it took.
int PlayRound(int secret) {
  for (int count = 1;; ++count) {
    const int guess = AskGuess(count);
    if (guess == secret) return count;
    if (guess < secret) PrintLn("`lightmagenta`{} is too low: higher!", guess);
    if (guess > secret) PrintLn("`lightmagenta`{} is too high: lower!", guess);
  }
}

void ShowHighScores(const HighScores& scores) {
  PrintLn("");
  PrintLn("`white on blue`{:^40}`lightgray on black`", "High scores: fewest guesses");
  if (scores.empty()) PrintLn("`lightgray`  Nobody has won yet.");
  for (size_t i = 0; i < scores.size(); ++i)
    PrintLn("`lightcyan`{:>3}. `yellow`{:<30}`white`{:>3}", i + 1, scores[i].Handle, scores[i].Guesses);
  PrintLn("");
}

void GuessMain() {
  ShowTitle();
  std::random_device seed;
  const int secret = std::uniform_int_distribution(Lowest, Highest)(seed);
  const int guesses = PlayRound(secret);
  PrintLn("`lightgreen`{} it is! You got it in {} {}.", secret, guesses, guesses == 1 ? "guess" : "guesses");
  const auto scores = RecordHighScore({guesses, ScoreName()});
  if (scores) {
    ShowHighScores(*scores);
    WriteLog("Guess: won in " + IntToStr(guesses) + " guesses");
  } else {
    PrintLn("`lightred`The high scores are busy just now; this win was not recorded.");
    WriteLog("Guess: could not record a win of " + IntToStr(guesses));
  }
  Pause("Press any key to return to the BBS");
}
}  // namespace

int main(int argc, char** argv) {
  return RunDoor(argc, argv, {"Guess", "1.0", "guess the number, fewest guesses win", "Guessing a number"}, GuessMain);
}
