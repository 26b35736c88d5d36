// Shows one display file with the hot keys Q and q in force, then ends.
//
//   kitdoor [door options] [SCREEN]
//
// SCREEN is the first word that is neither an option, an option's value
// nor a bare number (the node and socket a BBS appends): a path, shown as
// it is, or a bare name the kit looks for as any display file. Without it
// the door shows SCREEN (.ANS, .ASC, ...) from its own directory.
#include <doorkit/display.h>
#include <doorkit/door.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

using namespace doorkit;

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The kit's options that take their value as the next word.
bool TakesNextWord(std::string_view word) {
  static constexpr std::array<std::string_view, 10> Named = {"D",       "N",    "SOCKET", "HANDLE", "CONNECT",
                                                             "NAME",    "LOG",  "DATA",   "UTF8",   "TIMELEFT"};
  if (word.size() < 2 || (word[0] != '-' && word[0] != '/')) return false;
  const std::string_view name = word.substr(1);
  return std::any_of(Named.begin(), Named.end(), [name](std::string_view n) { return SameIgnoringCase(name, n); });
}

// "-X" always; "/X" only as one of the kit's names, since any other word
// that begins with '/' is an absolute path.
bool IsOption(std::string_view word) {
  static constexpr std::array<std::string_view, 6> Flags = {"RAW", "TELNET", "L", "STANDALONE", "?", "V"};
  if (word.empty()) return false;
  if (word[0] == '-') return true;
  if (word[0] != '/') return false;
  const std::string_view name = word.substr(1);
  return TakesNextWord(word) ||
         std::any_of(Flags.begin(), Flags.end(), [name](std::string_view n) { return SameIgnoringCase(name, n); });
}

bool AllDigits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> doorArgs(argv, argv + argc);
  std::string screen = "SCREEN";
  for (size_t i = 1; i < doorArgs.size(); ++i) {
    const std::string_view word = doorArgs[i];
    if (TakesNextWord(word)) {
      ++i;
      continue;
    }
    if (IsOption(word) || AllDigits(word)) continue;
    screen = word;
    doorArgs.erase(doorArgs.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  doorArgs.push_back(nullptr);
  return RunDoor(static_cast<int>(doorArgs.size() - 1), doorArgs.data(), {"KitDoor", "1.0", "", ""},
                 [&screen] { DisplayFile(screen, "Qq", 0); });
}
