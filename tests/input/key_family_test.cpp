// The rule that tells a caller's terminal family from the signs it gives,
// as a whole transition table, and what DEL means to each family.
#include "input/caller_keys.h"

#include <gtest/gtest.h>

namespace {

using F = KeyFamily;
using E = KeyEvidence;

const KeyFamilySign Nothing{};
const KeyFamilySign CtrlH{F::BbsTerminal, E::CtrlH};
const KeyFamilySign Probed437{F::BbsTerminal, E::ProbeAnswer};
const KeyFamilySign ProbedUtf8{F::Xterm, E::ProbeAnswer};
const KeyFamilySign BbsKey{F::BbsTerminal, E::EditingKey};
const KeyFamilySign XtermKey{F::Xterm, E::EditingKey};

const char* Name(const KeyFamilySign& s) {
  if (s == Nothing) return "nothing";
  if (s == CtrlH) return "Ctrl-H";
  if (s == Probed437) return "probed code page 437";
  if (s == ProbedUtf8) return "probed UTF-8";
  if (s == BbsKey) return "BBS editing key";
  if (s == XtermKey) return "VT220 editing key";
  return "?";
}

TEST(KeyFamilyRule, EverySignWeighedAgainstEveryStateKnown) {
  // Signs as they arrive, in the columns' order; the rows are what is known.
  const KeyFamilySign signs[] = {Nothing, CtrlH, Probed437, ProbedUtf8, BbsKey, XtermKey};
  struct Row {
    KeyFamilySign Known;
    KeyFamilySign After[6];
  };
  const Row table[] = {
      {Nothing, {Nothing, CtrlH, Probed437, ProbedUtf8, BbsKey, XtermKey}},
      {CtrlH, {CtrlH, CtrlH, Probed437, ProbedUtf8, BbsKey, XtermKey}},
      {Probed437, {Probed437, Probed437, Probed437, ProbedUtf8, BbsKey, XtermKey}},
      // A desktop terminal's Ctrl-Backspace does not undo its UTF-8 answer.
      {ProbedUtf8, {ProbedUtf8, ProbedUtf8, Probed437, ProbedUtf8, BbsKey, XtermKey}},
      {BbsKey, {BbsKey, BbsKey, BbsKey, BbsKey, BbsKey, XtermKey}},
      {XtermKey, {XtermKey, XtermKey, XtermKey, XtermKey, BbsKey, XtermKey}},
  };
  for (const Row& row : table)
    for (size_t i = 0; i < std::size(signs); ++i)
      EXPECT_EQ(WeighKeyFamilySign(row.Known, signs[i]), row.After[i])
          << Name(row.Known) << ", then " << Name(signs[i]) << ": " << Name(WeighKeyFamilySign(row.Known, signs[i]));
}

TEST(KeyFamilyRule, ASignOfNoFamilyOrNoEvidenceChangesNothing) {
  for (const KeyFamilySign& known : {Nothing, CtrlH, ProbedUtf8, BbsKey}) {
    EXPECT_EQ(WeighKeyFamilySign(known, {F::Unknown, E::EditingKey}), known) << Name(known);
    EXPECT_EQ(WeighKeyFamilySign(known, {F::Xterm, E::None}), known) << Name(known);
  }
}

TEST(KeyFamilyRule, DelIsTheDeleteKeyOnlyToABbsTerminal) {
  EXPECT_FALSE(DelMeansDelete(F::Unknown));
  EXPECT_TRUE(DelMeansDelete(F::BbsTerminal));
  EXPECT_FALSE(DelMeansDelete(F::Xterm));
}

}  // namespace
