// One-liners: a wall of short lines that callers on every node leave for
// each other, read and added to from a lightbar menu.
#include <doorkit/doorkit.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace doorkit;

namespace {
constexpr uint8_t LineLength = 60;   // with a handle in front it still fits a row
constexpr size_t LinesShown = 12;    // rows 8-19, the pause prompt below them
constexpr std::chrono::seconds BusyWait{5};  // another node's hold is waited out this long

// The file every node reads and adds to, in the directory all nodes share
// (the door's own unless the sysop names another with -DATA).
std::string LinesPath() { return DataDir() + "ONELINER.TXT"; }

// The name others see: the caller's handle, or their name when they have none.
std::string ShownName() {
  const std::string handle = TrimStr(CallerHandle());
  return handle.empty() ? CallerName() : handle;
}

// Every line, oldest first (none when nobody wrote yet); nullopt when the
// file stays busy or cannot be read.
std::optional<std::vector<std::string>> ReadLines() { return ReadSharedLines(LinesPath(), BusyWait); }

// Adds "handle TAB text" at the end, holding the file deny-all for the one
// write, so two nodes' lines never mix and neither is lost.
bool SaveLine(const std::string& text) {
  SharedFile create;  // the first line creates the file; an existing one stays as it is
  if (create.OpenAppend(LinesPath()) != 0 || create.Close() != 0) return false;
  SharedFile file;
  if (OpenWhenFree(file, [&] { return file.Open(LinesPath(), FileMode::WriteOnly | FileMode::DenyAll); },
                   BusyWait) != 0) return false;
  const std::string line = ShownName() + '\t' + text + "\r\n";
  const bool written = file.Seek(file.Size()) == 0 && file.Write(line) == 0;
  return file.Close() == 0 && written;
}

void ShowHeader() {
  ClearScreen();
  DrawBox(1, 1, 80, 3, BoxStyle::Double, 0x1E);
  Print("`yellow on blue`{:^78}", "O N E - L I N E R S   from every node");
  GotoXY(1, 7);
  Print("`lightgray on black`");
}

void ViewLines() {
  const auto lines = ReadLines();
  if (!lines) PrintLn("`lightred`The one-liners are busy just now; try again in a moment.");
  if (lines && lines->empty()) PrintLn("`lightgray`Nobody has left a line yet. Be the first!");
  const size_t first = lines && lines->size() > LinesShown ? lines->size() - LinesShown : 0;
  for (size_t i = first; lines && i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    const size_t tab = line.find('\t');
    const std::string name = tab == std::string::npos ? "" : line.substr(0, tab);
    PrintLn("`yellow`{:>15} `lightgray`{}", name, line.substr(tab == std::string::npos ? 0 : tab + 1));
  }
  GotoXY(1, 21);
  Pause();
}

void AddLine() {
  PrintLn("`white`Your line, {} characters at most (Esc: leave it):", LineLength);
  Print("`lightgreen`> ");
  std::string text;
  const char key = LineInput(text, LineLength, CharRange(32, 255), CharsOf("\r\x1b"), ' ');
  WriteLn();
  text = TrimStr(text);
  if (key == 27 || text.empty()) return;
  if (SaveLine(text)) {
    PrintLn("`white`Your line is on the wall.");
    WriteLog("One-liners: added a line");
  } else {
    PrintLn("`lightred`The one-liners are busy just now; your line was not added.");
    WriteLog("One-liners: could not add to " + LinesPath());
  }
  Pause();
}

void OneLinersMain() {
  const MenuItems menu = {{'V', "View the one-liners"}, {'A', "Add a line of your own"}, {'Q', "Quit"}};
  for (;;) {
    ShowHeader();
    const std::optional<size_t> choice = LightbarMenu(menu, 3, 5, {.Normal = 0x07, .Current = 0x1F});
    GotoXY(1, 8);
    if (!choice || *choice == 2) return;
    if (*choice == 0) ViewLines();
    if (*choice == 1) AddLine();
  }
}
}  // namespace

int main(int argc, char** argv) {
  return RunDoor(argc, argv, {"OneLiners", "1.0", "one-liners shared by every node", "Reading the one-liners"},
                 OneLinersMain);
}
