// The kit's own codes: a backquote, a letter, a parameter and a colon, read
// into a buffer of at most 10 characters.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/pc/screen.h"
#include "session/session.h"
#include "term/control_code_parts.h"
#include "term/control_codes.h"
#include "term/terminal.h"
#include "texts/language.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr size_t BackquoteLimit = 10;
constexpr std::string_view CodeChars = "+,-0123456789:ABCDEFGHLSXY`";
constexpr std::string_view CodeLetters = "ABCDEFGHLSXY";
constexpr std::string_view ParamChars = "+,-0123456789:";

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

uint8_t Low8(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

bool Relative(std::string_view part) { return !part.empty() && (part[0] == '+' || part[0] == '-'); }

// A cursor coordinate: absolute, or relative to `current` with a sign.
int32_t Coordinate(const std::string& part, int current) {
  return Relative(part) ? current + StrToInt(part) : StrToInt(part);
}

// The two numbers of a G or D code. A code without a comma is taken as
// unfinished and does nothing: guessing the missing number could move the
// cursor somewhere unexpected or fill the screen.
bool SplitPair(const std::string& p, std::string& first, std::string& second) {
  const size_t comma = p.find(',');
  if (comma == std::string::npos) return false;
  first = p.substr(0, comma);
  second = p.substr(comma + 1);
  return true;
}

void SetAttr(const std::string& p) {
  if (Session.AnsiMode || Session.AvatarMode) Crt.LocalAttr = Low8(StrToInt(p));
  SendAttr();
}

void GotoPair(const std::string& p) {
  std::string xs, ys;
  if (!SplitPair(p, xs, ys)) return;
  const int32_t x = std::max<int32_t>(1, Coordinate(xs, CrtWhereX()));
  const int32_t y = std::max<int32_t>(1, Coordinate(ys, CrtWhereY()));
  DoorGotoXY(Low8(x), Low8(y));
}

int32_t AxisTarget(const std::string& p, int current) {
  return Relative(p) ? std::max<int32_t>(1, current + StrToInt(p)) : StrToInt(p);
}

void Repeat(const std::string& p) {
  std::string cs, ns;
  if (!SplitPair(p, cs, ns)) return;
  RepeatChar(Low8(StrToInt(cs)), Low8(StrToInt(ns)));
}

struct BackquoteAction {
  char Letter;
  void (*Act)(const std::string& p);
};

constexpr std::array<BackquoteAction, 12> Actions = {{
    {'A', SetAttr},
    {'B', [](const std::string& p) { DoorTextBackground(Low8(StrToInt(p))); }},
    {'C', [](const std::string&) {}},  // the output device centres the line
    {'D', Repeat},
    {'E', [](const std::string&) { DoorClrEol(); }},
    {'F', [](const std::string& p) { DoorTextColor(Low8(StrToInt(p))); }},
    {'G', GotoPair},
    {'H', [](const std::string&) { DoorHighVideo(); }},
    {'L', [](const std::string&) { DoorLowVideo(); }},
    {'S', [](const std::string&) { DoorClrScr(); }},
    {'X', [](const std::string& p) { DoorGotoXY(Low8(AxisTarget(p, CrtWhereX())), Low8(CrtWhereY())); }},
    {'Y', [](const std::string& p) { DoorGotoXY(Low8(CrtWhereX()), Low8(AxisTarget(p, CrtWhereY()))); }},
}};
static_assert(std::ranges::none_of(Actions, [](const BackquoteAction& e) { return e.Letter == 0; }), "a slot of the table is unfilled");

void Act(char letter, const std::string& p) {
  for (const BackquoteAction& a : Actions)
    if (a.Letter == letter) return a.Act(p);
}

}  // namespace

bool BackquoteStep(uint8_t c, std::string& r) {
  std::string& buf = Codes.Backquote;
  if (!Codes.BackquoteCodes || (c != '`' && buf.empty())) return false;
  const char ch = static_cast<char>(c);
  const char up = UpCaseChar(ch);
  if (!In(CodeChars, up)) {
    r = buf + ch;
    buf.clear();
    return true;
  }
  // A code longer than the buffer loses its tail; the colon then takes the
  // tenth character with it below.
  if (buf.size() < BackquoteLimit) buf += ch;
  const bool invalid = (buf.size() == 2 && !In(CodeLetters, up)) || (buf.size() > 2 && !In(ParamChars, buf.back()));
  if (invalid) {
    if (buf == "``") buf = "`";
    r = buf;
    buf.clear();
    return true;
  }
  r.clear();
  if (ch != ':') return true;
  // The code is complete. The buffer is emptied before acting, because an
  // action may write through the output device, which comes back here.
  const std::string code = buf.substr(1, buf.size() - 2);
  buf.clear();
  Act(UpCaseChar(code[0]), code.substr(1));
  return true;
}

std::string ExpandBackquotes(const std::string& text) {
  if (text.find('`') == std::string::npos) return text;
  std::string shown;
  for (char ch : text) {
    std::string r;
    if (BackquoteStep(static_cast<uint8_t>(ch), r))
      shown += r;
    else
      shown += ch;
  }
  shown += Codes.Backquote;
  Codes.Backquote.clear();
  return Cut(shown);
}

std::string ShownLangText(uint16_t n) { return ExpandBackquotes(LangText(n)); }

}  // namespace doorkit::internal
