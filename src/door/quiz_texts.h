#pragma once
// Every literal text of the quiz, stored scrambled (see scrambled.h).
#include "door/scrambled.h"

namespace QuizText {
// The door's name on the sysop's "about" status page.
inline constexpr auto DoorName = Scramble("QuizDoor");
inline constexpr auto DoorVersion = Scramble("1.0");
inline constexpr auto DoorSummary = Scramble("a quiz door for Remote Access 2.x");
// The quiz configuration file, looked for beside the program.
inline constexpr auto ConfigFile = Scramble("QUIZ.CFG");
// The quiz screen (QUIZ.ANS, QUIZ.AVT, QUIZ.ASC ...) and the keys that let
// a caller on a slow line skip the rest of it.
inline constexpr auto Screen = Scramble("QUIZ");
inline constexpr auto ScreenHotKeys = Scramble("sS");
// The frame around lines 32, 34 and 35: together with the line they make a
// foreground colour code, so those lines hold the colour of the questions,
// of the right mark and of the wrong mark.
inline constexpr auto FrameLead = Scramble("`F");
inline constexpr auto FrameClose = Scramble(":");
// Written after the running score; exactly 8 characters.
inline constexpr auto AfterScore = Scramble(" correct");
// The configuration file is missing: shown to both sides, and logged.
inline constexpr auto MissingShown = Scramble("Sorry, the quiz is not ready yet: ");
inline constexpr auto MissingLogged = Scramble("Quiz not started: ");
inline constexpr auto MissingClose = Scramble(" is missing.");
// The configuration file exists but cannot be read: local screen only.
inline constexpr auto UnreadableLead = Scramble("Cannot read the quiz configuration in ");
inline constexpr auto UnreadableClose = Scramble(", the quiz has no questions.");
// The configuration file is there but cannot be opened: the caller is
// told without the server's path, the sysop's screen and the log get it.
inline constexpr auto NotReadableShown = Scramble("Sorry, the quiz is not ready yet: its quiz file cannot be read.");
inline constexpr auto NotReadableLogged = Scramble("Quiz not started, the quiz file cannot be read: ");
// The result file named on line 38 is not there.
inline constexpr auto ResultFileNotOpened = Scramble("Quiz result file missing: ");
inline constexpr auto ResultNotRecorded = Scramble("Quiz result not recorded");
inline constexpr auto CheckUsage = Scramble(
    "  --check            check QUIZ.CFG beside the program and say what is wrong (alone; exit code 0\n"
    "                     when nothing is)\n");
// A caller to be recorded, but line 38 names no result file.
inline constexpr auto NoResultFile = Scramble("Quiz score below the threshold, no result file named: not recorded.");
}  // namespace QuizText
static_assert(QuizText::AfterScore.Bytes.size() == 8, "the text after the score is 8 characters");
