// A print format taken apart into its runs and colour tags, as a table.
#include <gtest/gtest.h>

#include "blocks/colour_names.h"
#include "blocks/print_format.h"

namespace {

// The pieces written out in one line: a run as itself, a tag as <fg> or
// <fg/bg>.
std::string Pieces(std::string_view format) {
  std::string out;
  for (const PrintPiece& p : PrintPieces(format)) {
    if (!p.IsTag()) {
      out += p.Format;
      continue;
    }
    out += "<" + std::to_string(*p.Foreground);
    if (p.Background) out += "/" + std::to_string(*p.Background);
    out += ">";
  }
  return out;
}

struct PieceCase {
  const char* Format;
  const char* Expected;
};

const PieceCase Cases[] = {
    {"plain text", "plain text"},
    {"`yellow`Hi", "<14>Hi"},
    {"`White on Blue` menu `lightgray on black`", "<15/1> menu <7/0>"},
    {"{} and {}", "{0} and {1}"},
    {"`red`{}`green`{:>5}", "<4>{0}<2>{1:>5}"},
    {"{1} {0}", "{1} {0}"},
    {"{{`cyan`}}", "{{<3>}}"},
    {"a `` b", "a ` b"},
    {"{:`>8}", "{0:`>8}"},
    {"{:{}}", "{0:{1}}"},
    {"`darkgrey`", "<8>"},
    {"", ""},
};

TEST(PrintPieces, RunsAndTags) {
  for (const PieceCase& c : Cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(Pieces(c.Format), c.Expected);
  }
}

TEST(PrintPieces, ATagThatNamesNoColourIsRefused) {
  EXPECT_THROW(PrintPieces("`purple`"), std::invalid_argument);
  EXPECT_THROW(PrintPieces("`yellow on white`"), std::invalid_argument);  // no bright background
  EXPECT_THROW(PrintPieces("`yellow"), std::invalid_argument);
}

TEST(ColourNames, EverySixteenByNumber) {
  EXPECT_EQ(ColourNumber("black"), 0);
  EXPECT_EQ(ColourNumber("brown"), 6);
  EXPECT_EQ(ColourNumber("LightGray"), 7);
  EXPECT_EQ(ColourNumber("lightgrey"), 7);
  EXPECT_EQ(ColourNumber("lightmagenta"), 13);
  EXPECT_EQ(ColourNumber("white"), 15);
  EXPECT_EQ(ColourNumber("orange"), std::nullopt);
}

}  // namespace
