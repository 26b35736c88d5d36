// The keys as an ANSI BBS terminal sends them: the sequences every family
// of caller terminal shares, so that the door's key decoder takes them
// whatever family it has guessed.
#include <doorkit/testing.h>

namespace doorkit::testing {

std::string KeyBytes(Key key) {
  switch (key) {
    case Key::Enter: return "\r";
    case Key::Escape: return "\x1b";
    case Key::Backspace: return "\b";
    case Key::Tab: return "\t";
    case Key::Up: return "\x1b[A";
    case Key::Down: return "\x1b[B";
    case Key::Right: return "\x1b[C";
    case Key::Left: return "\x1b[D";
    case Key::Home: return "\x1b[H";
    case Key::End: return "\x1b[F";
  }
  return "";
}

}  // namespace doorkit::testing
