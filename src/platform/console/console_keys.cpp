#include "platform/console/console_keys.h"

#include <curses.h>

#include <array>

#include "platform/pc/cp437.h"
#include "platform/pc/scan_codes.h"

namespace doorkit::internal {

namespace {

// The PC's US keyboard: each key's scan code and the two characters it
// gives. A character's scan code is that of the key that types it.
struct LayoutKey {
  uint8_t Scan;
  char Lower, Upper;
};
constexpr LayoutKey Layout[] = {
    {2, '1', '!'},   {3, '2', '@'},   {4, '3', '#'},   {5, '4', '$'},   {6, '5', '%'},    {7, '6', '^'},
    {8, '7', '&'},   {9, '8', '*'},   {10, '9', '('},  {11, '0', ')'},  {12, '-', '_'},   {13, '=', '+'},
    {16, 'q', 'Q'},  {17, 'w', 'W'},  {18, 'e', 'E'},  {19, 'r', 'R'},  {20, 't', 'T'},   {21, 'y', 'Y'},
    {22, 'u', 'U'},  {23, 'i', 'I'},  {24, 'o', 'O'},  {25, 'p', 'P'},  {26, '[', '{'},   {27, ']', '}'},
    {30, 'a', 'A'},  {31, 's', 'S'},  {32, 'd', 'D'},  {33, 'f', 'F'},  {34, 'g', 'G'},   {35, 'h', 'H'},
    {36, 'j', 'J'},  {37, 'k', 'K'},  {38, 'l', 'L'},  {39, ';', ':'},  {40, '\'', '"'},  {41, '`', '~'},
    {43, '\\', '|'}, {44, 'z', 'Z'},  {45, 'x', 'X'},  {46, 'c', 'C'},  {47, 'v', 'V'},   {48, 'b', 'B'},
    {49, 'n', 'N'},  {50, 'm', 'M'},  {51, ',', '<'},  {52, '.', '>'},  {53, '/', '?'},   {57, ' ', ' '},
};

// Control characters that are keys of their own on the PC rather than
// Ctrl and a letter; the rest of 1-31 take their letter's scan code.
struct ControlKey {
  uint8_t Code;
  BiosKey Key;
  uint8_t AltScan;
};
constexpr ControlKey Controls[] = {
    {0, {0, 3}, 0},      // Ctrl-@ (Ctrl-2) has no character on the PC
    {8, {8, 14}, 14},    // Backspace
    {9, {9, 15}, 0},     // Tab
    {13, {13, 28}, 28},  // Enter
    {27, {27, 1}, 0},    // Esc
    {28, {28, 43}, 0},   // Ctrl-backslash
    {29, {29, 27}, 0},   // Ctrl-]
    {30, {30, 7}, 0},    // Ctrl-^ (Ctrl-6)
    {31, {31, 12}, 0},   // Ctrl-_ (Ctrl-minus)
    {127, {8, 14}, 14},  // the terminal's Backspace is the PC's
};

struct CharEntry {
  BiosKey Plain;
  uint8_t AltScan = 0;
  bool Known = false;
};

std::array<CharEntry, 128> BuildCharTable() {
  std::array<CharEntry, 128> t{};
  for (const LayoutKey& k : Layout) {
    // Alt with a letter gives the letter's scan code; Alt with a key of the
    // top row (1 to =) gives 120-131.
    const bool topRow = k.Scan >= 2 && k.Scan <= 13;
    const bool letter = (k.Lower >= 'a' && k.Lower <= 'z');
    const uint8_t alt = topRow ? static_cast<uint8_t>(k.Scan + 118) : letter ? k.Scan : 0;
    t[static_cast<uint8_t>(k.Lower)] = {{static_cast<uint8_t>(k.Lower), k.Scan}, alt, true};
    t[static_cast<uint8_t>(k.Upper)] = {{static_cast<uint8_t>(k.Upper), k.Scan}, letter ? alt : uint8_t{0}, true};
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const uint8_t ctrl = static_cast<uint8_t>(letter - 'a' + 1);
    t[ctrl] = {{ctrl, t[static_cast<uint8_t>(letter)].Plain.Scan}, 0, true};
  }
  for (const ControlKey& c : Controls) t[c.Code] = {c.Key, c.AltScan, true};
  return t;
}

const std::array<CharEntry, 128>& CharTable() {
  static const std::array<CharEntry, 128> table = BuildCharTable();
  return table;
}

// Keys ncurses names with a key code: the PC key without a character, and
// the scan code of the same key with Alt held (0 when it has none).
struct CodeKey {
  int Code;
  BiosKey Key;
  uint8_t AltScan;
};
const CodeKey CodeKeys[] = {
    {KEY_UP, {0, Scan::Up}, 152},       {KEY_DOWN, {0, Scan::Down}, 160},
    {KEY_LEFT, {0, Scan::Left}, 155},   {KEY_RIGHT, {0, Scan::Right}, 157},
    {KEY_HOME, {0, Scan::Home}, 151},   {KEY_END, {0, Scan::End}, 159},
    {KEY_PPAGE, {0, Scan::PgUp}, 153},  {KEY_NPAGE, {0, Scan::PgDn}, 161},
    {KEY_IC, {0, Scan::Ins}, 162},      {KEY_DC, {0, Scan::Del}, 163},
    {KEY_BTAB, {0, Scan::ShiftTab}, 0}, {KEY_BACKSPACE, {8, Scan::Backspace}, Scan::Backspace},
    {KEY_ENTER, {13, Scan::Enter}, Scan::Enter},
    // The keypad's own corner keys, where a terminal tells them apart.
    {KEY_A1, {0, 71}, 151},       {KEY_A3, {0, 73}, 153},       {KEY_C1, {0, 79}, 159},
    {KEY_C3, {0, 81}, 161},
    // Shift does not change a PC cursor key.
    {KEY_SR, {0, 72}, 0},         {KEY_SF, {0, 80}, 0},         {KEY_SLEFT, {0, 75}, 0},
    {KEY_SRIGHT, {0, 77}, 0},     {KEY_SHOME, {0, 71}, 0},      {KEY_SEND, {0, 79}, 0},
    {KEY_SPREVIOUS, {0, 73}, 0},  {KEY_SNEXT, {0, 81}, 0},      {KEY_SIC, {0, 82}, 0},
    {KEY_SDC, {0, 83}, 0},
    {KEY_F(11), {0, 133}, 139},   {KEY_F(12), {0, 134}, 140},
    // terminfo numbers Shift-F1 as F13, Ctrl-F1 as F25, Alt-F1 as F49.
    {KEY_F(23), {0, 135}, 0},     {KEY_F(24), {0, 136}, 0},     {KEY_F(35), {0, 137}, 0},
    {KEY_F(36), {0, 138}, 0},     {KEY_F(59), {0, 139}, 0},     {KEY_F(60), {0, 140}, 0},
};

// Runs of function keys: F1-F10 are 59-68, Shift 84-93, Ctrl 94-103, Alt
// 104-113, and Alt with F1-F10 (ESC before the key) is 104-113 as well.
struct FunctionRun {
  int FirstCode;
  uint8_t FirstScan;
  uint8_t FirstAltScan;
};
const FunctionRun FunctionRuns[] = {
    {KEY_F(1), Scan::F1, Scan::AltF1},
    {KEY_F(13), Scan::ShiftF1, 0},
    {KEY_F(25), Scan::CtrlF1, 0},
    {KEY_F(49), Scan::AltF1, 0},
};

// Modified cursor keys that terminfo names only in extended capabilities:
// 5 is Ctrl, 3 Alt, 6 Ctrl-Shift, none Shift.
struct ExtendedKey {
  const char* Name;
  BiosKey Key;
};
const ExtendedKey ExtendedKeys[] = {
    {"kLFT5", {0, Scan::CtrlLeft}}, {"kRIT5", {0, Scan::CtrlRight}}, {"kUP5", {0, 141}},  {"kDN5", {0, 145}},  {"kHOM5", {0, 119}},
    {"kEND5", {0, 117}}, {"kPRV5", {0, 132}}, {"kNXT5", {0, 118}}, {"kIC5", {0, 146}},  {"kDC5", {0, 147}},
    {"kLFT6", {0, Scan::CtrlLeft}}, {"kRIT6", {0, Scan::CtrlRight}}, {"kLFT3", {0, 155}}, {"kRIT3", {0, 157}}, {"kUP3", {0, 152}},
    {"kDN3", {0, 160}},  {"kHOM3", {0, 151}}, {"kEND3", {0, 159}}, {"kPRV3", {0, 153}}, {"kNXT3", {0, 161}},
    {"kIC3", {0, 162}},  {"kDC3", {0, 163}},  {"kUP", {0, Scan::Up}},    {"kDN", {0, Scan::Down}},
};

constexpr BiosKey EscKey{27, Scan::Esc};

const std::vector<KeySequence> Sequences = {
    {"\033[A", KEY_UP, nullptr},       {"\033OA", KEY_UP, nullptr},      {"\033[B", KEY_DOWN, nullptr},
    {"\033OB", KEY_DOWN, nullptr},     {"\033[C", KEY_RIGHT, nullptr},   {"\033OC", KEY_RIGHT, nullptr},
    {"\033[D", KEY_LEFT, nullptr},     {"\033OD", KEY_LEFT, nullptr},    {"\033[H", KEY_HOME, nullptr},
    {"\033OH", KEY_HOME, nullptr},     {"\033[1~", KEY_HOME, nullptr},   {"\033[7~", KEY_HOME, nullptr},
    {"\033[F", KEY_END, nullptr},      {"\033OF", KEY_END, nullptr},     {"\033[4~", KEY_END, nullptr},
    {"\033[8~", KEY_END, nullptr},     {"\033[2~", KEY_IC, nullptr},     {"\033[3~", KEY_DC, nullptr},
    {"\033[5~", KEY_PPAGE, nullptr},   {"\033[6~", KEY_NPAGE, nullptr},  {"\033[Z", KEY_BTAB, nullptr},
    {"\033OP", KEY_F(1), nullptr},     {"\033OQ", KEY_F(2), nullptr},    {"\033OR", KEY_F(3), nullptr},
    {"\033OS", KEY_F(4), nullptr},     {"\033[11~", KEY_F(1), nullptr},  {"\033[12~", KEY_F(2), nullptr},
    {"\033[13~", KEY_F(3), nullptr},   {"\033[14~", KEY_F(4), nullptr},  {"\033[15~", KEY_F(5), nullptr},
    {"\033[17~", KEY_F(6), nullptr},   {"\033[18~", KEY_F(7), nullptr},  {"\033[19~", KEY_F(8), nullptr},
    {"\033[20~", KEY_F(9), nullptr},   {"\033[21~", KEY_F(10), nullptr}, {"\033[23~", KEY_F(11), nullptr},
    {"\033[24~", KEY_F(12), nullptr},
    // xterm's modifier 3 is Alt, 5 Ctrl.
    {"\033[1;3P", KEY_F(49), nullptr}, {"\033[1;3Q", KEY_F(50), nullptr}, {"\033[1;3R", KEY_F(51), nullptr},
    {"\033[1;3S", KEY_F(52), nullptr}, {"\033[15;3~", KEY_F(53), nullptr}, {"\033[17;3~", KEY_F(54), nullptr},
    {"\033[18;3~", KEY_F(55), nullptr}, {"\033[19;3~", KEY_F(56), nullptr}, {"\033[20;3~", KEY_F(57), nullptr},
    {"\033[21;3~", KEY_F(58), nullptr}, {"\033[1;5D", 0, "kLFT5"},     {"\033[1;5C", 0, "kRIT5"},
    {"\033Od", 0, "kLFT5"},              {"\033Oc", 0, "kRIT5"},  // rxvt
};

}  // namespace

ConsoleKeyDecoder::ConsoleKeyDecoder() {
  for (const CodeKey& k : CodeKeys) codes_[k.Code] = {k.Key, k.AltScan};
  for (const FunctionRun& run : FunctionRuns)
    for (int i = 0; i < 10; ++i)
      codes_[run.FirstCode + i] = {{0, static_cast<uint8_t>(run.FirstScan + i)},
                                   run.FirstAltScan ? static_cast<uint8_t>(run.FirstAltScan + i) : uint8_t{0}};
}

bool ConsoleKeyDecoder::BindExtendedKey(const std::string& capName, int code) {
  for (const ExtendedKey& k : ExtendedKeys) {
    if (capName == k.Name) {
      codes_[code] = {k.Key, 0};
      return true;
    }
  }
  return false;
}

std::vector<std::string> ConsoleKeyDecoder::ExtendedKeyNames() {
  std::vector<std::string> names;
  for (const ExtendedKey& k : ExtendedKeys) names.emplace_back(k.Name);
  return names;
}

void ConsoleKeyDecoder::Emit(TermKeyEvent event, bool alt, std::vector<BiosKey>& out) const {
  BiosKey plain{};
  uint8_t altScan = 0;
  bool known = false;
  if (event.IsKeyCode) {
    auto it = codes_.find(event.Code);
    if (it != codes_.end()) {
      plain = it->second.Plain;
      altScan = it->second.AltScan;
      known = true;
    }
  } else if (event.Code >= 0 && event.Code < 128) {
    const CharEntry& e = CharTable()[static_cast<size_t>(event.Code)];
    plain = e.Plain;
    altScan = e.AltScan;
    known = e.Known;
  } else {
    // Characters typed beyond ASCII count when code page 437 has them;
    // the control-range pictures would turn into control keys, so only
    // the upper half is taken.
    const int b = UnicodeToCp437(static_cast<char32_t>(event.Code));
    if (b >= 128) {
      plain = {static_cast<uint8_t>(b), 0};
      known = true;
    }
  }
  if (alt && known && altScan) {
    out.push_back({0, altScan});
    return;
  }
  if (alt) out.push_back(EscKey);
  if (known) out.push_back(plain);
}

void ConsoleKeyDecoder::Feed(TermKeyEvent event, std::vector<BiosKey>& out) {
  const bool isEsc = !event.IsKeyCode && event.Code == 27;
  if (escHeld_) {
    escHeld_ = false;
    if (isEsc) {
      // Two ESCs in a row are two presses; the second may begin an Alt key.
      out.push_back(EscKey);
      escHeld_ = true;
      return;
    }
    Emit(event, true, out);
    return;
  }
  if (isEsc) {
    escHeld_ = true;
    return;
  }
  Emit(event, false, out);
}

void ConsoleKeyDecoder::Idle(std::vector<BiosKey>& out) {
  if (escHeld_) out.push_back(EscKey);
  escHeld_ = false;
}

const std::vector<KeySequence>& CommonKeySequences() { return Sequences; }

std::vector<BiosKey> DecodeTermKeys(const std::vector<TermKeyEvent>& events, const ConsoleKeyDecoder& decoder) {
  ConsoleKeyDecoder d = decoder;
  std::vector<BiosKey> out;
  for (const TermKeyEvent& e : events) d.Feed(e, out);
  d.Idle(out);
  return out;
}

}  // namespace doorkit::internal
