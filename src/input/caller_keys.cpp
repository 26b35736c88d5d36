#include "input/caller_keys.h"
#include "input/input_calls.h"
#include "input/key_poll.h"
#include "input/keys.h"
#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "platform/base/reset_registry.h"
#include "platform/pc/scan_codes.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "util/multitasker.h"

#include <string_view>

namespace doorkit::internal {

CallerKeyFamilyState CallerKeyFamily;
[[maybe_unused]] const bool CallerKeyFamilyResets = RegisterReset([] { CallerKeyFamily = {}; });

KeyFamilySign WeighKeyFamilySign(KeyFamilySign known, KeyFamilySign sign) {
  if (sign.Family == KeyFamily::Unknown || sign.By == KeyEvidence::None) return known;
  return sign.By >= known.By ? sign : known;
}

bool DelMeansDelete(KeyFamily family) { return family == KeyFamily::BbsTerminal; }

void NoteKeyFamilySign(KeyFamilySign sign) { CallerKeyFamily.Known = WeighKeyFamilySign(CallerKeyFamily.Known, sign); }

namespace {

struct ByteToScan {
  uint8_t Byte;
  uint8_t Scan;
};

// Control characters a caller's terminal sends for keys it has no sequence
// for, as the PC keys they stand for.
constexpr ByteToScan ControlKeys[] = {
    {1, Scan::CtrlLeft},    // Ctrl-A
    {3, Scan::PgDn},        // Ctrl-C
    {6, Scan::CtrlRight},   // Ctrl-F
    {7, Scan::Del},         // Ctrl-G
    {18, Scan::PgUp},       // Ctrl-R
    {22, Scan::Ins},        // Ctrl-V
};

// DEL is Backspace to one family of terminals and Delete to the other
// (caller_keys.h); Ctrl-H is Backspace to both.
constexpr uint8_t Del = 127;
constexpr char Backspace = 8;

// The keys of ANSI-BBS, VT220 and xterm terminals: ESC, the introducer ("["
// for CSI, "O" for SS3), the parameter and intermediate bytes, the final
// byte; and the family of terminal that alone sends the sequence for that
// key, where only one does.
struct SequenceKey {
  char Introducer;
  std::string_view Body;
  char Final;
  uint8_t Scan;
  KeyFamily Shows = KeyFamily::Unknown;
};

constexpr KeyFamily Bbs = KeyFamily::BbsTerminal, Xterm = KeyFamily::Xterm;

constexpr SequenceKey SequenceKeys[] = {
    {'[', "", 'A', Scan::Up},          {'[', "", 'B', Scan::Down},        {'[', "", 'C', Scan::Right},
    {'[', "", 'D', Scan::Left},        {'[', "", 'H', Scan::Home},        {'[', "", 'F', Scan::End},
    {'[', "", 'K', Scan::End, Bbs},    {'[', "", '@', Scan::Ins, Bbs},    {'[', "", 'V', Scan::PgUp, Bbs},
    {'[', "", 'U', Scan::PgDn, Bbs},   {'O', "", 'A', Scan::Up},          {'O', "", 'B', Scan::Down},
    {'O', "", 'C', Scan::Right},       {'O', "", 'D', Scan::Left},        {'O', "", 'H', Scan::Home},
    {'O', "", 'F', Scan::End},         {'[', "1", '~', Scan::Home, Xterm}, {'[', "2", '~', Scan::Ins, Xterm},
    {'[', "3", '~', Scan::Del, Xterm}, {'[', "4", '~', Scan::End, Xterm}, {'[', "5", '~', Scan::PgUp, Xterm},
    {'[', "6", '~', Scan::PgDn, Xterm}, {'[', "7", '~', Scan::Home, Xterm}, {'[', "8", '~', Scan::End, Xterm},
};

constexpr uint8_t Esc = 27;
constexpr int NulTests = 255;   // tested in a row, without pause
constexpr int EscTests = 10;    // with a pause after each empty test
constexpr int EscPauseMs = 10;
// Bytes one escape sequence may take from the line, so that a flood of
// parameters cannot keep the poll reading; xterm's longest key and mouse
// reports fit.
constexpr int SequenceLimit = 32;

template <size_t N>
uint8_t ScanFor(const ByteToScan (&table)[N], uint8_t b) {
  for (const ByteToScan& e : table)
    if (e.Byte == b) return e.Scan;
  return 0;
}

const SequenceKey* FindSequenceKey(uint8_t introducer, std::string_view body, uint8_t final) {
  for (const SequenceKey& k : SequenceKeys)
    if (k.Introducer == introducer && k.Final == final && k.Body == body) return &k;
  return nullptr;
}

bool IsSequenceBody(uint8_t b) { return b >= 0x20 && b <= 0x3F; }  // parameters, intermediates
bool IsSequenceFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
// What a meta key sends after its ESC: a character, not a control.
bool IsCharacter(uint8_t b) { return b >= 0x20 && b != Del; }

std::string ExtendedKey(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Lets a pause pass unless the caller sends something first. The idle wait
// may also return early for a key of the sysop, so the time is measured.
void PauseForCaller(int ms) {
  const int64_t end = TheClock().MonotonicMs() + ms;
  for (;;) {
    const int64_t left = end - TheClock().MonotonicMs();
    if (left <= 0 || CharReady()) return;
    IdleWait(static_cast<int>(left));
  }
}

bool CallerByteWithin(int tests, int pauseMs) {
  for (int i = 0; i < tests; ++i) {
    if (CharReady()) return true;
    if (pauseMs > 0) PauseForCaller(pauseMs);
  }
  return false;
}

// The rest of an escape sequence has no time limit, but a lost carrier or a
// used up time limit still ends the door while it is awaited.
uint8_t AwaitCallerByte() {
  while (!CharReady()) {
    if (InputCalls.CheckTime) InputCalls.CheckTime();
    GiveTimeSlice();
  }
  return ReceiveChar();
}

std::string DecodePlainKey(uint8_t first) {
  if (first == 0) {
    if (!CallerByteWithin(NulTests, 0)) return {};
    return ExtendedKey(ReceiveChar());
  }
  if (first == Del)
    return DelMeansDelete(CallerKeyFamily.Known.Family) ? ExtendedKey(Scan::Del) : std::string(1, Backspace);
  if (first == Backspace) NoteKeyFamilySign({KeyFamily::BbsTerminal, KeyEvidence::CtrlH});
  if (const uint8_t scan = ScanFor(ControlKeys, first)) return ExtendedKey(scan);
  return std::string(1, static_cast<char>(first));
}

// ESC and then, within the escape time-out, a byte that begins no
// sequence. A character is the Alt key held with it (xterm's, PuTTY's and
// tmux's meta key): no answer wants it, so it types nothing. A second ESC
// makes the first a lone Esc key and begins the next key itself. A control
// is the Esc key and then that key.
std::string EscFollowedBy(uint8_t b) {
  if (IsCharacter(b)) return {};
  if (b == Esc) {
    GiveBackReceived(std::string_view("\x1b", 1));
    return std::string(1, Esc);
  }
  return static_cast<char>(Esc) + DecodePlainKey(b);
}

std::string SequenceKeyFor(uint8_t introducer, std::string_view body, uint8_t final) {
  const SequenceKey* key = FindSequenceKey(introducer, body, final);
  if (!key) return {};
  NoteKeyFamilySign({key->Shows, KeyEvidence::EditingKey});
  return ExtendedKey(key->Scan);
}

// A sequence the door has no key for is dropped whole: its bytes are no
// answer the caller typed. A byte that cannot belong to a sequence ends it
// and counts as the caller's next key; an ESC there begins a new sequence,
// as a terminal's own parser takes it.
std::string DecodeEscape() {
  int taken = 0;
  for (;;) {
    if (!CallerByteWithin(EscTests, EscPauseMs)) return std::string(1, Esc);
    const uint8_t introducer = ReceiveChar();
    if (introducer != '[' && introducer != 'O') return EscFollowedBy(introducer);
    std::string body;
    for (;;) {
      if (++taken > SequenceLimit) return {};
      const uint8_t b = AwaitCallerByte();
      if (IsSequenceFinal(b)) return SequenceKeyFor(introducer, body, b);
      if (IsSequenceBody(b)) {
        body += static_cast<char>(b);
      } else if (b == Esc) {
        break;
      } else {
        return DecodePlainKey(b);
      }
    }
  }
}

}  // namespace

std::string DecodeCallerKey(uint8_t first) { return first == Esc ? DecodeEscape() : DecodePlainKey(first); }

namespace {
// Out of line, so that a poll that finds no byte costs only its test.
[[gnu::noinline]] void TakeCallerKey() { Keys.RemoteBuffer += DecodeCallerKey(ReceiveChar()); }
}  // namespace

void PollCaller() {
  if (Session.LocalMode || Keys.RemoteBuffer.size() >= KeyBufferLimit || !CharReady()) return;
  TakeCallerKey();
}

}  // namespace doorkit::internal
