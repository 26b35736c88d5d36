// LocalWrite: every character that reaches the local screen, with the ANSI
// escape sequences in it carried out on the way.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/pc/screen.h"
#include "term/byte_scan.h"
#include "term/local_emulation.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

constexpr uint8_t MaxParams = 100;

uint8_t Param(int i) { return i < MaxParams ? Emulation.Params[i] : 0; }

// The count of a cursor move: the first parameter, or 1 when none was
// given, taken as a signed byte.
int MoveCount() { return Emulation.ParamIndex == 0 ? 1 : static_cast<int8_t>(Param(0)); }

// Insert or delete lines: one when none was given, an explicit 0 none.
int LineCount() {
  const int n = Emulation.ParamIndex == 0 ? 1 : Param(0);
  return std::min(n, CrtWindowHeight());  // past the window every line is blank anyway
}

void CursorUp() {
  const int n = MoveCount();
  if (n < CrtWhereY()) CrtGotoXY(CrtWhereX(), CrtWhereY() - n);
}
void CursorDown() { CrtGotoXY(CrtWhereX(), CrtWhereY() + MoveCount()); }
void CursorRight() { CrtGotoXY(CrtWhereX() + MoveCount(), CrtWhereY()); }
void CursorLeft() {
  const int n = MoveCount();
  if (n < CrtWhereX()) CrtGotoXY(CrtWhereX() - n, CrtWhereY());
}
void CursorTo() { CrtGotoXY(std::max<int>(Param(1), 1), std::max<int>(Param(0), 1)); }
void EraseDisplay() {
  if (Param(0) == 2) CrtClrScr();
}
void EraseLine() { CrtClrEol(); }
void InsertLines() {
  for (int i = LineCount(); i > 0; --i) CrtInsLine();
}
void DeleteLines() {
  for (int i = LineCount(); i > 0; --i) CrtDelLine();
}
void SaveCursor() {
  Emulation.SavedX = static_cast<uint8_t>(CrtWhereX());
  Emulation.SavedY = static_cast<uint8_t>(CrtWhereY());
}
void RestoreCursor() { CrtGotoXY(Emulation.SavedX, Emulation.SavedY); }

// The foreground as a colour call sets it: all four low bits, and blink off
// for a value up to 15.
uint8_t WithForeground(uint8_t attr, uint8_t fg) { return static_cast<uint8_t>((attr & 0x70) | (fg & 0x0F)); }

uint8_t ApplySgr(uint8_t a, uint8_t p) {
  switch (p) {
    case 0: return 0x07;
    case 1: return a | 0x08;
    case 2:
    case 22: return a & 0xF7;
    case 4: return WithForeground(a, 1);
    case 5: return a | 0x80;
    case 7: return 0x70;
    case 8: return 0x00;
    case 24: return WithForeground(a, 7);
    case 25: return WithForeground(a, Term.RemoteAttr & 0x0F);
    case 27: return 0x07;
    default: break;
  }
  if (p >= 30 && p <= 37) return static_cast<uint8_t>((a & 0xF8) | ColourMap[p - 30]);
  if (p >= 40 && p <= 47) return static_cast<uint8_t>((a & 0x8F) | (ColourMap[p - 40] << 4));
  return a;
}

void SetAttributes() {
  uint8_t a = Crt.LocalAttr;
  if (Emulation.ParamIndex == 0) {
    a = ApplySgr(a, 0);
  } else {
    const int last = std::min<int>(Emulation.ParamIndex, MaxParams);
    for (int i = 0; i < last; ++i) a = ApplySgr(a, Emulation.Params[i]);
  }
  Crt.LocalAttr = a;
  // The caller received the same sequence.
  Term.RemoteAttr = a;
}

void Ignore() {}

using Final = void (*)();

constexpr std::array<Final, 256> Finals = [] {
  std::array<Final, 256> t{};
  t.fill(Ignore);
  t['A'] = CursorUp;
  t['B'] = CursorDown;
  t['C'] = CursorRight;
  t['D'] = CursorLeft;
  t['H'] = CursorTo;
  t['f'] = CursorTo;
  t['J'] = EraseDisplay;
  t['K'] = EraseLine;
  t['L'] = InsertLines;
  t['M'] = DeleteLines;
  t['m'] = SetAttributes;
  t['s'] = SaveCursor;
  t['u'] = RestoreCursor;
  return t;
}();

void Digit(uint8_t d) {
  EmulationState& e = Emulation;
  if (e.ParamIndex == 0) e.ParamIndex = 1;
  if (e.ParamIndex > MaxParams) return;  // past the last parameter: ignored
  uint8_t& p = e.Params[e.ParamIndex - 1];
  if (p < 25 || (p == 25 && d < 6))
    p = static_cast<uint8_t>(p * 10 + d);
  else
    e.InSequence = false;  // a parameter cannot pass 255
}

void Separator() {
  EmulationState& e = Emulation;
  if (e.ParamIndex == 0) e.ParamIndex = 1;
  if (e.ParamIndex < 255) ++e.ParamIndex;
}

}  // namespace

namespace {

// One byte inside an escape sequence; kept in the loops that call it, as
// most sequences are a few bytes long.
[[gnu::always_inline]] inline void SequenceByte(uint8_t c) {
  EmulationState& e = Emulation;
  if (c == 0x1B) return;  // starts the sequence again, as it stands
  if (c == '[') {
    // Only the parameters given since the last '[' can be other than 0: a
    // digit goes to the one ParamIndex names, and ParamIndex only grows.
    // The few of nearly every sequence go with one store of fixed size,
    // which the first digit's read of its parameter is then quick to see.
    constexpr int Few = 8;
    if (e.ParamIndex <= Few)
      std::memset(e.Params.data(), 0, Few);
    else
      std::fill_n(e.Params.begin(), std::min<int>(e.ParamIndex, MaxParams), 0);
    e.ParamIndex = 0;
  } else if (c >= '0' && c <= '9') {
    Digit(static_cast<uint8_t>(c - '0'));
  } else if (c == ';') {
    Separator();
  } else {
    e.InSequence = false;
    Finals[c]();
  }
}

}  // namespace

void LocalWrite(uint8_t c) {
  EmulationState& e = Emulation;
  if (c == 0x1B) {
    e.InSequence = true;
    return;
  }
  if (!e.InSequence) {
    ShowChar(c);
    return;
  }
  SequenceByte(c);
}

namespace {

// The end of the run of text from d[from] on, shown as it stands: the
// escape that starts a sequence or a code the screen acts on (bell,
// backspace, line feed, carriage return).
size_t TextEnd(const uint8_t* d, size_t from, size_t n) { return FindAnyOf<0x1B, 7, 8, 10, 13>(d, from, n); }

// A whole sequence from its '[' on, read in one go when it lies in the text
// at hand: parameters of digits and semicolons, at most eight of them, none
// past 255, and its final byte. The parameters are kept in registers on the
// way and stored once. Anything else (the text ending first, another escape
// or '[' inside, too many or too large parameters) is left to SequenceByte
// from the '[' on, which then does what it would have done; what was stored
// here is cleared by its '[' again. Returns the index past the final byte,
// or `at` when the sequence was left.
size_t WholeSequence(const uint8_t* d, size_t at, size_t n) {
  if (at >= n || d[at] != '[') return at;
  EmulationState& e = Emulation;
  constexpr unsigned Few = 8;
  if (e.ParamIndex <= Few)
    std::memset(e.Params.data(), 0, Few);
  else
    std::fill_n(e.Params.begin(), std::min<int>(e.ParamIndex, MaxParams), 0);
  unsigned index = 0, value = 0;
  for (size_t j = at + 1; j < n; ++j) {
    const uint8_t c = d[j];
    if (static_cast<unsigned>(c - '0') < 10) {
      if (index == 0) index = 1;
      value = value * 10 + static_cast<unsigned>(c - '0');
      if (value > 255) return at;
    } else if (c == ';') {
      if (index == 0) index = 1;
      if (index >= Few) return at;
      e.Params[index - 1] = static_cast<uint8_t>(value);
      value = 0;
      ++index;
    } else if (c == 0x1B || c == '[') {
      return at;
    } else {
      if (index > 0) e.Params[index - 1] = static_cast<uint8_t>(value);
      e.ParamIndex = static_cast<uint8_t>(index);
      e.InSequence = false;
      Finals[c]();
      return j + 1;
    }
  }
  return at;
}

}  // namespace

void LocalWriteText(const uint8_t* d, size_t n) {
  EmulationState& e = Emulation;
  for (size_t i = 0; i < n;) {
    if (!e.InSequence) {
      const size_t end = TextEnd(d, i, n);
      if (end > i) ShowPlainText(d + i, end - i);
      if (end == n) break;
      i = end + 1;
      if (d[end] != 0x1B) {
        ShowChar(d[end]);
        continue;
      }
      e.InSequence = true;
    }
    i = WholeSequence(d, i, n);
    // The sequence's bytes one at a time, until it ends or the text does.
    while (i < n && e.InSequence) SequenceByte(d[i++]);
  }
}

}  // namespace doorkit::internal
