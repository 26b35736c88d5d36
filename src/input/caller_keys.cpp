#include "input/layer_hooks.h"
#include "input/key_poll.h"
#include "input/keys.h"
#include "platform/clock.h"
#include "platform/idle_wait.h"
#include "platform/scan_codes.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "util/multitasker.h"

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
    {127, Scan::Del},       // DEL
};

// The final byte of ESC "[" x cursor sequences.
constexpr ByteToScan CursorKeys[] = {
    {'A', Scan::Up},   {'B', Scan::Down}, {'C', Scan::Right},
    {'D', Scan::Left}, {'H', Scan::Home}, {'K', Scan::End},
};

constexpr uint8_t Esc = 27;
constexpr int NulTests = 255;   // tested in a row, without pause
constexpr int EscTests = 10;    // with a pause after each empty test
constexpr int EscPauseMs = 10;

template <size_t N>
uint8_t ScanFor(const ByteToScan (&table)[N], uint8_t b) {
  for (const ByteToScan& e : table)
    if (e.Byte == b) return e.Scan;
  return 0;
}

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

// The third byte of ESC "[" has no time limit, but a lost carrier or a used
// up time limit still ends the door while it is awaited.
uint8_t AwaitCallerByte() {
  while (!CharReady()) {
    if (Hooks.CheckTime) Hooks.CheckTime();
    GiveTimeSlice();
  }
  return ReceiveChar();
}

std::string DecodeEscape() {
  if (!CallerByteWithin(EscTests, EscPauseMs)) return std::string(1, Esc);
  const uint8_t second = ReceiveChar();
  if (second != '[') return std::string{Esc, static_cast<char>(second)};
  const uint8_t third = AwaitCallerByte();
  if (const uint8_t scan = ScanFor(CursorKeys, third)) return ExtendedKey(scan);
  return std::string{Esc, '[', static_cast<char>(third)};
}

}  // namespace

std::string DecodeCallerKey(uint8_t first) {
  if (first == 0) {
    if (!CallerByteWithin(NulTests, 0)) return {};
    return ExtendedKey(ReceiveChar());
  }
  if (first == Esc) return DecodeEscape();
  if (const uint8_t scan = ScanFor(ControlKeys, first)) return ExtendedKey(scan);
  return std::string(1, static_cast<char>(first));
}

namespace {
// Out of line, so that a poll that finds no byte costs only its test.
[[gnu::noinline]] void TakeCallerKey() { Keys.RemoteBuffer += DecodeCallerKey(ReceiveChar()); }
}  // namespace

void PollCaller() {
  if (Session.LocalMode || Keys.RemoteBuffer.size() >= KeyBufferLimit || !CharReady()) return;
  TakeCallerKey();
}
