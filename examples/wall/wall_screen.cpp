// The call: the newest lines of the wall, then one line of the caller's
// own, added when it is not blank.
#include <doorkit/display.h>
#include <doorkit/input.h>
#include <doorkit/log.h>
#include <doorkit/output.h>
#include <doorkit/session.h>
#include <doorkit/text.h>

#include "wall.h"
#include "wall_texts.h"

using namespace doorkit;

namespace {

// The name others see: the caller's handle, or their name when they have
// none.
std::string WallName() {
  const std::string handle = TrimStr(CallerHandle());
  return handle.empty() ? CallerName() : handle;
}

void ShowHeading() {
  ClearScreen();
  if (DisplayFile(WallText::Screen) != DisplayResult::NotFound) return;
  TextColour(Colour::LightCyan);
  WriteLn(WallText::Heading);
  WriteLn();
}

void ShowEntries(const std::vector<WallEntry>& entries) {
  if (entries.empty()) {
    TextColour(Colour::LightGrey);
    WriteLn(WallText::Empty);
  }
  for (const WallEntry& entry : entries) {
    TextColour(Colour::Yellow);
    Write(ShownText(entry.Name), ": ");
    TextColour(Colour::LightGrey);
    WriteLn(ShownText(entry.Text));
  }
  WriteLn();
}

std::string AskLine() {
  TextColour(Colour::White);
  WriteLn(WallText::Ask);
  Write("> ");
  TextColour(Colour::LightGreen);
  std::string text;
  CharSet typed = CharRange(32, 255);
  typed.reset('`');  // the kit's code lead-in, never part of a line
  CharSet enter;
  enter.set(13);
  LineInput(text, WallTextLength, typed, enter, ' ');
  WriteLn();
  return TrimStr(text);
}

void AddLine(const std::string& text) {
  TextColour(Colour::White);
  if (!AppendToWall({WallName(), text})) {
    WriteLn(WallText::Busy);
    WriteLog(WallText::Failed + WallPath());
    return;
  }
  WriteLn(WallText::Added);
  WriteLog(WallText::Logged);
}
}  // namespace

DoorInfo WallDoorInfo() { return {"WallDoor", "1.0", "one-liners for every caller", "Reading the wall"}; }

void WallMain() {
  ShowHeading();
  const auto lines = ReadWall();
  if (!lines) {
    TextColour(Colour::White);
    WriteLn(WallText::Busy);
    WriteLog(WallText::Failed + WallPath());
    return;
  }
  ShowEntries(NewestEntries(*lines, WallShown));
  const std::string text = AskLine();
  if (text.empty()) {
    TextColour(Colour::White);
    WriteLn(WallText::NotAdded);
    return;
  }
  AddLine(text);
}
