#pragma once
// Helpers for the door's texts: code page 437 strings of at most 255
// characters, each operation returning a new text.
//
//   IntToStr(n), StrToInt(s)         numbers to text and back
//   PadLeft(s, w), PadRight(s, w)    padded with blanks to width w
//   TrimStr(s), TrimLead, TrimTrail  without leading or trailing blanks
//   UpperStr(s), Cut(s, max)         upper case; cut to max characters
//   TodayStr(), NowTimeStr(...)      the date (MM-DD-YY) and the time of day
#include "util/strings.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
