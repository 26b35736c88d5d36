// Any run of ncurses events (key codes, the extended ones bound at run time
// included, and characters of any value) through the sysop console's key
// decoder. Whole or split at any point, the keys are the same, but for the
// one ESC that was waiting at the split for the event after it. Alone, an
// event gives at most one key, and with ESC before it at most two: ESC and
// the key, or its Alt form (no character). A character from 80h up (what a
// multi-byte UTF-8 sequence arrives as) gives nothing or the code page 437
// byte that shows as it, never a control key, and so each code page 437
// byte of the upper half shown on the sysop's terminal and typed back is
// itself; the control range's pictures type nothing. A key code gives no
// character but Backspace's and Enter's.
//
// Input: a byte giving a place to split at, then events: a byte from C0h
// up and the next byte are a key code, from 80h up and the next three a
// character beyond ASCII, anything lower an ASCII character.
#include <curses.h>

#include <string>
#include <vector>

#include "fuzz_kit.h"
#include "platform/console/console_keys.h"
#include "platform/pc/cp437.h"

namespace {

// Extended capabilities get codes above the fixed ones, as ncurses gives
// them.
constexpr int FirstExtendedCode = KEY_MAX + 1;

const ConsoleKeyDecoder& Bound() {
  static const ConsoleKeyDecoder decoder = [] {
    ConsoleKeyDecoder d;
    int code = FirstExtendedCode;
    for (const std::string& name : ConsoleKeyDecoder::ExtendedKeyNames())
      fuzz::Check(d.BindExtendedKey(name, code++), "a name the decoder lists and does not know");
    fuzz::Check(!d.BindExtendedKey("kXYZ9", code), "a name the decoder does not list, bound");
    return d;
  }();
  return decoder;
}

std::vector<TermKeyEvent> Events(fuzz::Input& in) {
  const int codes = FirstExtendedCode + static_cast<int>(ConsoleKeyDecoder::ExtendedKeyNames().size()) + 8 - KEY_MIN;
  std::vector<TermKeyEvent> events;
  while (!in.Empty()) {
    const uint8_t b = in.Byte();
    if (b >= 0xC0) {
      events.push_back(TermKeyCode(KEY_MIN + (((b & 0x3F) << 8) | in.Byte()) % codes));
    } else if (b >= 0x80) {
      const uint32_t hi = in.Byte(), mid = in.Byte(), lo = in.Byte();
      events.push_back(TermChar(static_cast<char32_t>((((b & 0x3F) << 24) | (hi << 16) | (mid << 8) | lo) % 0x110000)));
    } else {
      events.push_back(TermChar(b));
    }
  }
  return events;
}

bool IsEsc(const TermKeyEvent& e) { return !e.IsKeyCode && e.Code == 27; }
bool Same(const BiosKey& a, const BiosKey& b) { return a.Ch == b.Ch && a.Scan == b.Scan; }
bool Same(const std::vector<BiosKey>& a, const std::vector<BiosKey>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

// Events fed to one decoder, then an idle: it is as fresh as it began, so
// it serves again without a copy of its tables.
std::vector<BiosKey> Alone(std::initializer_list<TermKeyEvent> events) {
  static ConsoleKeyDecoder decoder = Bound();
  std::vector<BiosKey> keys;
  for (const TermKeyEvent& e : events) decoder.Feed(e, keys);
  decoder.Idle(keys);
  return keys;
}

std::vector<BiosKey> KeysOf(std::vector<TermKeyEvent>::const_iterator from, std::vector<TermKeyEvent>::const_iterator to) {
  return DecodeTermKeys(std::vector<TermKeyEvent>(from, to), Bound());
}

void CheckAlone(const TermKeyEvent& e) {
  const std::vector<BiosKey> keys = Alone({e});
  fuzz::Check(keys.size() <= 1, "one event, more than one key");
  if (e.IsKeyCode) {
    if (!keys.empty())
      fuzz::Check(keys[0].Scan != 0 && (keys[0].Ch == 0 || keys[0].Ch == 8 || keys[0].Ch == 13),
                  "a function key with a character");
  } else if (e.Code >= 0x80) {
    const int b = UnicodeToCp437(static_cast<char32_t>(e.Code));
    fuzz::Check(keys.size() == (b >= 0x80 ? 1u : 0u), "a character beyond ASCII taken or lost");
    if (!keys.empty())
      fuzz::Check(keys[0].Ch == b && keys[0].Scan == 0 && Cp437ToUnicode(keys[0].Ch) == static_cast<char32_t>(e.Code),
                  "a character beyond ASCII as the code page 437 byte that shows it");
  } else if (!keys.empty()) {
    fuzz::Check(keys[0].Ch == e.Code || (e.Code == 127 && keys[0].Ch == 8), "an ASCII key typed as another");
    fuzz::Check(keys[0].Scan != 0, "an ASCII key without its scan code");
  }

  // With ESC before it: ESC and the key, or one Alt key without a character.
  const std::vector<BiosKey> withEsc = Alone({TermChar(27), e});
  std::vector<BiosKey> escThenKey{{27, 1}};
  escThenKey.insert(escThenKey.end(), keys.begin(), keys.end());
  const bool alt = withEsc.size() == 1 && withEsc[0].Ch == 0 && withEsc[0].Scan != 0 && !keys.empty();
  fuzz::Check(Same(withEsc, escThenKey) || alt || IsEsc(e), "ESC and a key, neither both nor its Alt form");
  if (IsEsc(e)) fuzz::Check(Same(withEsc, {{27, 1}, {27, 1}}), "two ESCs, not two presses");
}

void CheckCodePage() {
  for (int b = 1; b < 0x100; ++b) {
    const std::vector<BiosKey> keys = DecodeTermKeys({TermChar(Cp437ToUnicode(static_cast<uint8_t>(b)))}, Bound());
    if (b < 0x20)
      fuzz::Check(keys.empty(), "a control character's picture typed a key");
    else if (b >= 0x80)
      fuzz::Check(keys.size() == 1 && keys[0].Ch == b && keys[0].Scan == 0, "code page 437 shown and typed back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool codePage = (CheckCodePage(), true);
  (void)codePage;
  fuzz::Input in(data, size);
  const size_t at = in.Byte();
  const std::vector<TermKeyEvent> events = Events(in);

  const std::vector<BiosKey> whole = DecodeTermKeys(events, Bound());
  fuzz::Check(whole.size() <= 2 * events.size(), "more than two keys an event");
  ConsoleKeyDecoder decoder = Bound();
  std::vector<BiosKey> fed;
  for (const TermKeyEvent& e : events) {
    const size_t before = fed.size();
    decoder.Feed(e, fed);
    fuzz::Check(fed.size() - before <= 2, "more than two keys from one event");
  }
  decoder.Idle(fed);
  fuzz::Check(Same(fed, whole), "event by event, not as all at once");
  std::vector<BiosKey> idleAgain;
  decoder.Idle(idleAgain);
  fuzz::Check(idleAgain.empty(), "a second idle gave a key");

  // A split where an ESC waits moves that ESC to the second part.
  size_t split = at % (events.size() + 1);
  if (split > 0 && IsEsc(events[split - 1])) --split;
  std::vector<BiosKey> parts = KeysOf(events.begin(), events.begin() + static_cast<long>(split));
  const std::vector<BiosKey> second = KeysOf(events.begin() + static_cast<long>(split), events.end());
  parts.insert(parts.end(), second.begin(), second.end());
  fuzz::Check(Same(parts, whole), "a split changed the keys");

  for (const TermKeyEvent& e : events) CheckAlone(e);
  return 0;
}
