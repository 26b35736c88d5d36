// The start-up question to the caller's terminal: the cursor reports read
// straight off the line, the answer, the cursor put back, and the caller's
// own keys kept for the key buffer in order.
#include "supervise/terminal_probe.h"

#include <gtest/gtest.h>

#include "input/keys.h"
#include "platform/pc/scan_codes.h"
#include "serial/fossil.h"
#include "support/fake_terminal.h"
#include "support/kit_fixture.h"

namespace {

TEST(CursorReport, IsTakenOutOfWhatTheCallerSent) {
  struct Case {
    std::string Bytes;
    std::optional<CursorPosition> Report;
    std::string Left;
  };
  // Only the first whole report is taken, and whatever stands before or after it stays in order. A
  // number of six digits is refused. Some literals are split after \x1b because a hex escape would
  // swallow the 5 that follows as another digit.
  const Case cases[] = {
      {"\x1b[5;10R", CursorPosition{5, 10}, ""},
      {"y\x1b[1;1Rn", CursorPosition{1, 1}, "yn"},
      {"\x1b[A\x1b[24;80R", CursorPosition{24, 80}, "\x1b[A"},
      {"\x1b[1;1R\x1b[1;2R", CursorPosition{1, 1}, "\x1b[1;2R"},
      // Not yet whole, or not a report: left as it is.
      {"\x1b[5;1", std::nullopt, "\x1b[5;1"},
      {"\x1b[;1R", std::nullopt, "\x1b[;1R"},
      {"\x1b[5R", std::nullopt, "\x1b[5R"},
      {"\x1b" "5;1R", std::nullopt, "\x1b" "5;1R"},
      {"\x1b[123456;1R", std::nullopt, "\x1b[123456;1R"},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string bytes = c.Bytes;
    EXPECT_EQ(TakeCursorReport(bytes), c.Report) << c.Bytes.substr(1);
    // The string is changed in place, so what is left matters as much as the answer.
    EXPECT_EQ(bytes, c.Left) << c.Bytes.substr(1);
  }
}

class TerminalProbe : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    StartRemoteSession();
  }
  // What reaches the key buffer after the question.
  std::string Keys() {
    // Reading also empties the key buffer, so the next case starts with none. An extended key
    // comes out as two characters, 0 and then its scan code.
    std::string keys;
    while (KeyReady()) keys += GetKey();
    return keys;
  }
};

TEST_F(TerminalProbe, AUtf8TerminalMovesOneColumnAndTheCursorGoesBack) {
  struct Case {
    FakeTerminal::Kind Kind;
    TerminalCharset Charset;
  };
  for (const Case& c : {Case{FakeTerminal::Kind::Utf8, TerminalCharset::Utf8},
                        Case{FakeTerminal::Kind::Cp437, TerminalCharset::CodePage437}}) {
    SCOPED_TRACE(c.Charset == TerminalCharset::Utf8 ? "UTF-8 terminal" : "code page 437 terminal");
    line.TakeSent();
    FakeTerminal terminal(line, c.Kind, 5, 10);
    const int64_t start = clock.MonotonicMs();
    EXPECT_EQ(ProbeTerminal(), c.Charset);
    EXPECT_LE(clock.MonotonicMs() - start, ProbeLimitMs);
    EXPECT_EQ(terminal.Questions, 2);
    EXPECT_EQ(line.TakeSent(), "\x1b[6n\xE2\x94\x80\x1b[6n\x1b[5;10H\x1b[K");
    EXPECT_EQ(terminal.Row, 5);
    EXPECT_EQ(terminal.Col, 10);
    EXPECT_EQ(Keys(), "");
    EXPECT_FALSE(CharReady());
  }
}

TEST_F(TerminalProbe, ATerminalThatAnswersNothingIsSaidSoWithinTheLimit) {
  FakeTerminal terminal(line, FakeTerminal::Kind::Silent);
  const int64_t start = clock.MonotonicMs();
  EXPECT_EQ(ProbeTerminal(), TerminalCharset::NoAnswer);
  EXPECT_LE(clock.MonotonicMs() - start, ProbeLimitMs);
  EXPECT_EQ(line.TakeSent(), "\x1b[6n");
  EXPECT_EQ(Keys(), "");
  EXPECT_FALSE(CharReady());
}

TEST_F(TerminalProbe, WhatTheCallerTypesMeanwhileReachesTheKeysInOrder) {
  struct Case {
    FakeTerminal::Kind Kind;
    std::string First, Second;  // typed before each answer
    std::string Keys;
  };
  const Case cases[] = {
      {FakeTerminal::Kind::Utf8, "y", "es", "yes"},
      // Kept as typed until the answer says how to read it.
      {FakeTerminal::Kind::Utf8, "\xC3", "\xBC\r", "\x81\r"},
      {FakeTerminal::Kind::Cp437, "\x81", "", "\x81"},
      {FakeTerminal::Kind::Cp437, "\x1b[A", "x", std::string{'\0', static_cast<char>(Scan::Up), 'x'}},
      {FakeTerminal::Kind::Silent, "hi", "", "hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    FakeTerminal terminal(line, c.Kind);
    terminal.BeforeAnswer = [&](int n) { line.Type(n == 1 ? c.First : c.Second); };
    ProbeTerminal();
    EXPECT_EQ(Keys(), c.Keys);
    EXPECT_FALSE(CharReady());
  }
}

// How the terminal answered is a sign of the keys it sends: a code page 437
// terminal is a BBS terminal, whose DEL is the Delete key; a UTF-8 one an
// xterm, whose DEL is Backspace; one that answered nothing tells nothing.
struct AnswerCase {
  const char* Name;
  FakeTerminal::Kind Kind;
  std::string Keys;  // for DEL, then Ctrl-H and DEL
};

const std::string Backspace = "\b", DeleteKey = std::string{'\0', static_cast<char>(Scan::Del)};
const AnswerCase AnswerCases[] = {
    {"CodePage437", FakeTerminal::Kind::Cp437, DeleteKey + Backspace + DeleteKey},
    // Ctrl-H is a weaker sign than the answer.
    {"Utf8", FakeTerminal::Kind::Utf8, Backspace + Backspace + Backspace},
    {"Silent", FakeTerminal::Kind::Silent, Backspace + Backspace + DeleteKey},
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.Name; }

class TerminalProbeAnswer : public TerminalProbe, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TerminalProbeAnswer, TellsWhatTheCallersDelMeans) {
  {
    FakeTerminal terminal(line, GetParam().Kind);
    ProbeTerminal();
  }
  line.Type("\x7f\b\x7f");
  EXPECT_EQ(Keys(), GetParam().Keys);
}

INSTANTIATE_TEST_SUITE_P(Answers, TerminalProbeAnswer, ::testing::ValuesIn(AnswerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TerminalProbe, ACallerWhoFloodsTheLineEndsTheWait) {
  FakeTerminal terminal(line, FakeTerminal::Kind::Silent);
  terminal.BeforeAnswer = [&](int) { line.Type(std::string(ProbeHoldLimit, 'x')); };
  const int64_t start = clock.MonotonicMs();
  EXPECT_EQ(ProbeTerminal(), TerminalCharset::NoAnswer);
  EXPECT_EQ(clock.MonotonicMs(), start);
  EXPECT_EQ(Fossil.GivenBack.size(), ProbeHoldLimit);
}

}  // namespace
