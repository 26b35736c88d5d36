// The sysop's terminal keys as PC keys: ncurses' key codes and characters
// in, (character, scan code) out.
#include <curses.h>
#include <gtest/gtest.h>

#include "platform/console/console_keys.h"

namespace {

using KeyPairs = std::vector<std::pair<int, int>>;
// Widens each key to a pair of ints, so that a mismatch is compared and printed as numbers and not
// as raw characters.
KeyPairs Pairs(const std::vector<BiosKey>& keys) {
  KeyPairs p;
  for (const BiosKey& k : keys) p.emplace_back(k.Ch, k.Scan);
  return p;
}

// Writes keys as decimal numbers, so control characters stay readable in a failure message: ESC
// comes out as "(27,1)", and an empty list as an empty string.
std::string Show(const std::vector<BiosKey>& keys) {
  std::string s;
  for (const BiosKey& k : keys) s += "(" + std::to_string(k.Ch) + "," + std::to_string(k.Scan) + ")";
  return s;
}

// One decoding case. An empty Out means the input must produce no key at all.
struct KeyCase {
  const char* What;
  std::vector<TermKeyEvent> In;
  std::vector<BiosKey> Out;
};

// Characters and ncurses key codes are separate kinds of event; a bare number would not tell which
// of the two is meant.
TermKeyEvent Ch(char32_t c) { return TermChar(c); }
TermKeyEvent Code(int c) { return TermKeyCode(c); }
const TermKeyEvent Esc = TermChar(27);

// Each case is decoded by its own call on a const decoder, so an ESC held in one case cannot turn
// the first key of the next into an Alt key. The expectation is not fatal, so the cases after a
// failing one still run.
void Check(const std::vector<KeyCase>& cases, const ConsoleKeyDecoder& decoder = ConsoleKeyDecoder()) {
  for (const KeyCase& c : cases) {
    const std::vector<BiosKey> got = DecodeTermKeys(c.In, decoder);
    EXPECT_EQ(Pairs(got), Pairs(c.Out)) << c.What << ": got " << Show(got) << ", want " << Show(c.Out);
  }
}

TEST(ConsoleKeys, FunctionKeysAndTheirShiftCtrlAltForms) {
  std::vector<KeyCase> cases;
  // Each form is a run of ten consecutive scan codes. For n = 1 these are 59 plain, 84 with Shift
  // (KEY_F(13)), 94 with Ctrl (KEY_F(25)) and 104 with Alt, whether Alt arrives as KEY_F(49) or as
  // ESC before KEY_F(1).
  for (int n = 1; n <= 10; ++n) {
    const uint8_t f = static_cast<uint8_t>(58 + n);
    cases.push_back({"F", {Code(KEY_F(n))}, {{0, f}}});
    cases.push_back({"Shift-F", {Code(KEY_F(12 + n))}, {{0, static_cast<uint8_t>(83 + n)}}});
    cases.push_back({"Ctrl-F", {Code(KEY_F(24 + n))}, {{0, static_cast<uint8_t>(93 + n)}}});
    cases.push_back({"Alt-F as terminfo F49+", {Code(KEY_F(48 + n))}, {{0, static_cast<uint8_t>(103 + n)}}});
    cases.push_back({"Alt-F as ESC, F", {Esc, Code(KEY_F(n))}, {{0, static_cast<uint8_t>(103 + n)}}});
  }
  // F11 and F12 stand outside the loop because they do not continue its run: 58 + 11 would give
  // 69, not 133.
  cases.push_back({"F11", {Code(KEY_F(11))}, {{0, 133}}});
  cases.push_back({"F12", {Code(KEY_F(12))}, {{0, 134}}});
  Check(cases);
}

TEST(ConsoleKeys, CursorAndEditingKeys) {
  // A 0 in the first place marks a key without a character. ESC joins the next key only if that
  // key has an Alt form: with Up it gives the single key 152, while with Shift-Tab both keys come
  // out, ESC first.
  Check({
      {"Up", {Code(KEY_UP)}, {{0, 72}}},
      {"Down", {Code(KEY_DOWN)}, {{0, 80}}},
      {"Left", {Code(KEY_LEFT)}, {{0, 75}}},
      {"Right", {Code(KEY_RIGHT)}, {{0, 77}}},
      {"Home", {Code(KEY_HOME)}, {{0, 71}}},
      {"End", {Code(KEY_END)}, {{0, 79}}},
      {"PgUp", {Code(KEY_PPAGE)}, {{0, 73}}},
      {"PgDn", {Code(KEY_NPAGE)}, {{0, 81}}},
      {"Ins", {Code(KEY_IC)}, {{0, 82}}},
      {"Del", {Code(KEY_DC)}, {{0, 83}}},
      {"Shift-Tab", {Code(KEY_BTAB)}, {{0, 15}}},
      {"keypad Home", {Code(KEY_A1)}, {{0, 71}}},
      {"keypad PgDn", {Code(KEY_C3)}, {{0, 81}}},
      {"Shift-Left is Left", {Code(KEY_SLEFT)}, {{0, 75}}},
      {"Shift-End is End", {Code(KEY_SEND)}, {{0, 79}}},
      {"Backspace key", {Code(KEY_BACKSPACE)}, {{8, 14}}},
      {"keypad Enter", {Code(KEY_ENTER)}, {{13, 28}}},
      {"Alt-Up as ESC, Up", {Esc, Code(KEY_UP)}, {{0, 152}}},
      {"ESC, Shift-Tab has no Alt form", {Esc, Code(KEY_BTAB)}, {{27, 1}, {0, 15}}},
      {"a key code nobody knows", {Code(KEY_MAX - 1)}, {}},
  });
}

TEST(ConsoleKeys, ExtendedCapabilitiesOnceBound) {
  ConsoleKeyDecoder d;
  // ncurses hands out codes above KEY_MAX for these at run time.
  EXPECT_TRUE(d.BindExtendedKey("kLFT5", KEY_MAX + 10));
  EXPECT_TRUE(d.BindExtendedKey("kRIT5", KEY_MAX + 11));
  EXPECT_TRUE(d.BindExtendedKey("kUP3", KEY_MAX + 12));
  // A name the decoder does not know is refused and its code stays unbound, which the "unbound"
  // case below confirms by expecting no key.
  EXPECT_FALSE(d.BindExtendedKey("kXYZ", KEY_MAX + 13));
  Check({{"Ctrl-Left", {Code(KEY_MAX + 10)}, {{0, 115}}},
         {"Ctrl-Right", {Code(KEY_MAX + 11)}, {{0, 116}}},
         {"Alt-Up", {Code(KEY_MAX + 12)}, {{0, 152}}},
         {"unbound", {Code(KEY_MAX + 13)}, {}}},
        d);
  // Bindings belong to one decoder object. This call uses the default decoder, so the code bound
  // in d above must mean nothing to it.
  EXPECT_TRUE(DecodeTermKeys({Code(KEY_MAX + 10)}).empty()) << "a fresh decoder knows no run-time codes";
}

// Every sequence taught to ncurses must come out as a PC key.
TEST(ConsoleKeys, CommonSequencesAllNameKnownKeys) {
  ConsoleKeyDecoder d;
  // Stands in for the codes ncurses would assign. Starting above KEY_MAX keeps them apart from the
  // predefined codes, and counting up gives each extended name its own.
  int own = KEY_MAX + 100;
  for (const KeySequence& k : CommonKeySequences()) {
    ASSERT_EQ(k.Bytes[0], '\033') << k.Bytes;
    int code = k.Code;
    if (k.ExtendedName) {
      code = ++own;
      ASSERT_TRUE(d.BindExtendedKey(k.ExtendedName, code)) << k.ExtendedName;
    }
    const std::vector<BiosKey> keys = DecodeTermKeys({Code(code)}, d);
    // Fatal, because the next line reads keys[0].
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(std::string(k.Bytes));
    EXPECT_EQ(keys[0].Ch, 0) << testing::PrintToString(std::string(k.Bytes));
  }
}

TEST(ConsoleKeys, AltLettersAndDigitsFollowThePcTable) {
  const std::string row1 = "qwertyuiop", row2 = "asdfghjkl", row3 = "zxcvbnm";
  std::vector<KeyCase> cases;
  // Scan codes rise by one along a keyboard row, so a letter's code is the row's first plus its
  // index: j has index 6 in the second row, 30 + 6 = 36. Alt drops the character and keeps the
  // scan code, and Shift makes no difference to that.
  auto add = [&](const std::string& letters, int first) {
    for (size_t i = 0; i < letters.size(); ++i) {
      const uint8_t scan = static_cast<uint8_t>(first + i);
      cases.push_back({"Alt-letter", {Esc, Ch(letters[i])}, {{0, scan}}});
      cases.push_back({"Alt-Shift-letter", {Esc, Ch(std::toupper(letters[i]))}, {{0, scan}}});
      cases.push_back({"letter", {Ch(letters[i])}, {{static_cast<uint8_t>(letters[i]), scan}}});
    }
  };
  add(row1, 16);
  add(row2, 30);
  add(row3, 44);
  // With Alt, this row has scan codes of its own, from 120 for '1' through 129 for '0' to 131 for
  // '='. They are not the codes of the plain keys; '!' below, on the same key as '1', has 2.
  const std::string digits = "1234567890-=";
  for (size_t i = 0; i < digits.size(); ++i)
    cases.push_back({"Alt-digit", {Esc, Ch(digits[i])}, {{0, static_cast<uint8_t>(120 + i)}}});
  Check(cases);
  // The sysop's commands named by the kit.
  Check({{"Alt-Q", {Esc, Ch('q')}, {{0, 16}}},
         {"Alt-J", {Esc, Ch('j')}, {{0, 36}}},
         {"Alt-C", {Esc, Ch('c')}, {{0, 46}}}});
}

TEST(ConsoleKeys, ControlAndPlainCharacters) {
  // A control character carries the scan code of its letter, so Ctrl-C is 3 with the 46 of c.
  // Codes 8, 9 and 13 are the exceptions: they count as Backspace, Tab and Enter, with those keys'
  // scan codes. DEL is turned into character 8.
  Check({
      {"Enter", {Ch(13)}, {{13, 28}}},
      {"Backspace as DEL", {Ch(127)}, {{8, 14}}},
      {"Backspace as Ctrl-H", {Ch(8)}, {{8, 14}}},
      {"Tab", {Ch(9)}, {{9, 15}}},
      {"Ctrl-C is a key", {Ch(3)}, {{3, 46}}},
      {"Ctrl-A", {Ch(1)}, {{1, 30}}},
      {"Ctrl-Z", {Ch(26)}, {{26, 44}}},
      {"Ctrl-@ has no character", {Ch(0)}, {{0, 3}}},
      {"Ctrl-]", {Ch(29)}, {{29, 27}}},
      {"blank", {Ch(' ')}, {{' ', 57}}},
      {"shifted digit", {Ch('!')}, {{'!', 2}}},
      {"punctuation", {Ch('/')}, {{'/', 53}}},
      {"capital", {Ch('J')}, {{'J', 36}}},
      {"Alt-Enter", {Esc, Ch(13)}, {{0, 28}}},
      {"Alt-Backspace", {Esc, Ch(127)}, {{0, 14}}},
  });
}

TEST(ConsoleKeys, EscapeAloneOrBeforeAKeyWithoutAltForm) {
  // At most one ESC is held. A second ESC releases the first and is held in its turn, so ESC, ESC,
  // j gives a plain ESC and then Alt-J.
  Check({
      {"ESC alone", {Esc}, {{27, 1}}},
      {"ESC twice", {Esc, Esc}, {{27, 1}, {27, 1}}},
      {"ESC twice, then a letter", {Esc, Esc, Ch('j')}, {{27, 1}, {0, 36}}},
      {"ESC, punctuation", {Esc, Ch('!')}, {{27, 1}, {'!', 2}}},
      {"ESC, Ctrl-C", {Esc, Ch(3)}, {{27, 1}, {3, 46}}},
      {"ESC, then a non-ASCII letter", {Esc, Ch(U'é')}, {{27, 1}, {130, 0}}},
  });
  // A held ESC waits for the next event, or for the decoder to be told
  // that nothing more is waiting.
  ConsoleKeyDecoder d;
  std::vector<BiosKey> out;
  d.Feed(Esc, out);
  EXPECT_TRUE(out.empty());
  d.Feed(Ch('x'), out);
  EXPECT_EQ(Pairs(out), (KeyPairs{{0, 45}}));
  // Feed appends to the list, so the Alt-X key from the step before has to be cleared first.
  out.clear();
  d.Feed(Esc, out);
  d.Idle(out);
  // The second call must add nothing: a held ESC is handed out once.
  d.Idle(out);
  EXPECT_EQ(Pairs(out), (KeyPairs{{27, 1}}));
}

TEST(ConsoleKeys, CharactersBeyondAsciiBecomeCodePage437) {
  // These characters have no key on the PC keyboard table, so their scan code is 0. A character
  // without a usable code gives no key, not a substitute. The smiling face is code 1, which would
  // read as Ctrl-A.
  Check({
      {"u with diaeresis", {Ch(U'ü')}, {{129, 0}}},
      {"e acute", {Ch(U'é')}, {{130, 0}}},
      {"pound sign", {Ch(U'£')}, {{156, 0}}},
      {"box drawing", {Ch(U'╔')}, {{201, 0}}},
      {"no-break space", {Ch(0xA0)}, {{255, 0}}},
      {"not in the code page", {Ch(U'€')}, {}},
      // The control-range pictures would arrive as control keys.
      {"smiling face", {Ch(U'☺')}, {}},
  });
}

}  // namespace
