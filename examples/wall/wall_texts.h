#pragma once
// Every text the wall shows or logs.
namespace WallText {
// WALL.ANS, WALL.ASC ...: the sysop's own heading, when there is one.
inline constexpr const char* Screen = "WALL";
inline constexpr const char* Heading = "The Wall: what the callers before you had to say";
inline constexpr const char* Empty = "Nobody has written on the wall yet. Be the first!";
inline constexpr const char* Busy = "The wall is busy on another node just now.";
inline constexpr const char* Ask = "Add a line of your own, or press Enter to leave the wall as it is:";
inline constexpr const char* Added = "Your line is on the wall. Thank you!";
inline constexpr const char* NotAdded = "Nothing added. See you next call!";
inline constexpr const char* Logged = "Wrote a line on the wall";
inline constexpr const char* Failed = "The wall could not be written: ";
}  // namespace WallText
