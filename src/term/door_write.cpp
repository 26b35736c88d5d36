// One batch of written characters through the output chain: centring, the
// hot keys that stop a display, the AVATAR filter, the control-code
// expander, the line and the local screen.
#include <algorithm>
#include <array>
#include <cstring>

#include "input/keys.h"
#include "platform/base/input_change.h"
#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "term/avatar_codes.h"
#include "term/byte_scan.h"
#include "term/control_codes.h"
#include "term/local_emulation.h"
#include "term/open_field.h"
#include "term/terminal.h"
#include "texts/display_file.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// Backquote codes: the characters that may follow a backquote as part of
// its code, and so take no room on the screen.
bool IsBackquoteCodeChar(uint8_t c) {
  static constexpr std::string_view Chars = "+,-0123456789ABCDEFGHLSXY";
  return Chars.find(static_cast<char>(UpCaseChar(static_cast<char>(c)))) != std::string_view::npos;
}

void StripBackquoteCodes(std::string& s) {
  for (size_t p = s.find('`'); p != std::string::npos; p = s.find('`', p)) {
    s.erase(p, 1);
    // A doubled backquote shows as one: that one stays and counts.
    if (p < s.size() && s[p] == '`') {
      ++p;
      continue;
    }
    while (p < s.size() && IsBackquoteCodeChar(static_cast<uint8_t>(s[p]))) s.erase(p, 1);
    if (p < s.size() && s[p] == ':') s.erase(p, 1);
  }
}

// A control-F or control-K code counts with the length of what it expands
// to. An expansion may itself hold the lead character again (a caller's
// name, say), so the work is bounded by the most codes a text can hold.
void ExpandLeadCodes(std::string& s, char lead) {
  for (int guard = 0; guard < static_cast<int>(MaxText); ++guard) {
    const size_t p = s.find(lead);
    if (p == std::string::npos) return;
    // A lead at the very end has no letter; a NUL completes the code so the
    // expander is not left waiting for one.
    const uint8_t next = p + 1 < s.size() ? static_cast<uint8_t>(s[p + 1]) : 0;
    std::string t = ExpandChar(static_cast<uint8_t>(lead));
    t += ExpandChar(next);
    s.erase(p, 2);
    s = Cut(t + s);
  }
}

void CutAtFirst(std::string& s, char c) {
  while (s.find(c) != std::string::npos) s.pop_back();
}

bool StartsWithCentringCode(const uint8_t* d, uint16_t n) {
  return n >= 3 && d[0] == '`' && UpCaseChar(static_cast<char>(d[1])) == 'C' && d[2] == ':';
}

// Hot keys in force: a key typed during output either stops the display
// (and is put back for the display to read) or is lost. The full poll runs
// before the first character of each batch and otherwise only when
// something may have changed since the last (platform/base/input_change.h).
void CheckHotKeys() {
  OutsideWriterScope poll;
  if (!KeyReady()) return;
  const char k = GetKey();
  if (k == 0) {
    GetKey();
    return;
  }
  if (Display.HotKeys.find(k) == std::string::npos) return;
  Display.HotKeys.insert(Display.HotKeys.begin(), '\0');
  std::string& from = Keys.LastKeyLocal ? Keys.LocalBuffer : Keys.RemoteBuffer;
  from.insert(from.begin(), k);
}

inline bool AvatarIdleFor(uint8_t c) {
  return Emulation.AvatarBuffer.empty() && Emulation.AvatarSkip == 0 && !Avatar::StartsCommand(c);
}

// Neither the AVATAR filter nor the expander is in the middle of a sequence.
inline bool StagesIdle() { return Emulation.AvatarBuffer.empty() && Emulation.AvatarSkip == 0 && ExpanderIdle(); }
// With the stages idle, c passes both unchanged.
// Most bytes of any text, escape sequences and line ends included, pass
// whatever the settings: the table answers for them without a look at the
// settings. The others are a backquote, the AVATAR command starts and the
// control characters with an action of their own.
constexpr std::array<bool, 256> AlwaysUnchanged = [] {
  std::array<bool, 256> t{};
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<uint8_t>(i);
    t[i] = c != '`' && !Avatar::StartsCommand(c) && !IsActingControl(c);
  }
  return t;
}();
inline bool PassesUnchanged(uint8_t c) {
  return AlwaysUnchanged[c] || (!Avatar::StartsCommand(c) && StartsNoCode(c));
}

// Where the next byte the table does not pass by itself stands, from d[from]
// on: a backquote, an AVATAR command start or an acting control character.
size_t NextMayChange(const uint8_t* d, size_t from, size_t n) {
  return FindAnyOf<'`', Avatar::ClearScreen, Avatar::Lead, Avatar::Repeat, 0x01, 0x06, 0x07, 0x0B, 0x17, 0x18, 0x1A>(
      d, from, n);
}
// Those are all the bytes the table stops at.
static_assert([] {
  int stops = 0;
  for (size_t c = 0; c < AlwaysUnchanged.size(); ++c) stops += AlwaysUnchanged[c] ? 0 : 1;
  for (const uint8_t c : {uint8_t{'`'}, Avatar::ClearScreen, Avatar::Lead, Avatar::Repeat, uint8_t{0x01}, uint8_t{0x06},
                          uint8_t{0x07}, uint8_t{0x0B}, uint8_t{0x17}, uint8_t{0x18}, uint8_t{0x1A}})
    if (AlwaysUnchanged[c]) return false;
  return stops == 11;
}());

// Where the run of bytes that pass unchanged, from d[from] on, ends.
uint16_t UnchangedRunEnd(const uint8_t* d, uint16_t from, uint16_t n) {
  size_t end = NextMayChange(d, from, n);
  // A byte the table stops at may still pass with the settings in force.
  while (end < n && PassesUnchanged(d[end])) end = NextMayChange(d, end + 1, n);
  return static_cast<uint16_t>(end);
}

inline void SendShow(const uint8_t* d, size_t n) {
  if (n == 0) return;
  SendBytes(std::string_view(reinterpret_cast<const char*>(d), n));
  LocalWriteText(d, n);
}
inline void SendShow(const std::string& u) { SendShow(reinterpret_cast<const uint8_t*>(u.data()), u.size()); }

}  // namespace

uint8_t CentringColumn(const std::string& line) {
  std::string s = line;
  StripBackquoteCodes(s);
  ExpandLeadCodes(s, '\x06');
  ExpandLeadCodes(s, '\x0B');
  CutAtFirst(s, '\n');
  CutAtFirst(s, '\r');
  const size_t l = s.size();
  return l <= 80 ? static_cast<uint8_t>(41 - l / 2) : 1;
}

void DoorWrite(TextDevice& dev) {
  // The characters are copied out first: a sysop command run from a poll
  // below may write through this same device.
  const uint16_t n = std::min<uint16_t>(dev.BufPos, static_cast<uint16_t>(dev.Buffer.size()));
  std::array<uint8_t, 128> d;
  std::memcpy(d.data(), dev.Buffer.data(), n);
  dev.BufPos = 0;
  if (n > 0) NoteOutsideOutput();

  if (StartsWithCentringCode(d.data(), n)) {
    std::string s(reinterpret_cast<const char*>(d.data()), n);
    s[1] = UpCaseChar(s[1]);
    DoorGotoXY(CentringColumn(s), static_cast<uint8_t>(CrtWhereY()));
  }

  for (uint16_t i = 0; i < n; ++i) {
    const uint8_t c = d[i];
    const bool watchHotKeys = !Display.HotKeys.empty();
    if (watchHotKeys) {
      if (Display.HotKeys[0] == '\0') continue;
      if (i == 0 || InputChangeNoted()) CheckHotKeys();
    }
    if (PassesUnchanged(c) && StagesIdle()) {
      // Plain text goes as it stands, a whole run of it at once while
      // nothing can happen between its characters: always without hot
      // keys; with them, while the poll has nothing left to look at (a key
      // that comes while the run goes out cannot reach the line before the
      // next poll sees it: platform/base/input_change.h). A display just
      // stopped sends only the character in hand.
      uint16_t end = i + 1;
      if (!watchHotKeys || (Display.HotKeys[0] != '\0' && !InputChangeNoted())) end = UnchangedRunEnd(d.data(), end, n);
      SendShow(d.data() + i, end - i);
      i = static_cast<uint16_t>(end - 1);
      continue;
    }
    if (AvatarIdleFor(c)) {
      SendShow(ExpandChar(c));
      continue;
    }
    const std::string t = AvatarFilter(c);
    if (t.size() == 1) {
      SendShow(ExpandChar(static_cast<uint8_t>(t[0])));
    } else if (!t.empty()) {
      std::string u;
      for (char ch : t) u += ExpandChar(static_cast<uint8_t>(ch));
      SendShow(u);
    }
  }
}

}  // namespace doorkit::internal
