#pragma once
// A field typed into a mask, such as a date "##-##-####": each place of the
// mask takes one kind of character and the mask's other characters stand
// in the field as they are, the cursor stepping over them.
//
//   '#'  a digit          '@'  a letter          '*'  any printable character
//
// Any other character of the mask is a literal. The places between two
// literals (or of one kind in a row) are edited as one run with the kit's
// line editor in overwrite mode: a run that fills moves on to the next,
// Backspace or Left at a run's start goes back into the one before.
#include "doorkit/blocks.h"

namespace doorkit::internal {

// Whether c may stand at mask place m ('#', '@' or '*'); false for a
// literal.
bool FitsMaskPlace(char m, char c);

using doorkit::MaskedLineInput;

}  // namespace doorkit::internal
