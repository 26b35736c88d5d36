#pragma once
// Choosing the caller's language at the start of a call: the one the
// caller's record names, else language 1, else the default .RAL file, each
// fallback told on the local screen, and a call with no .RAL file at all
// in the log too. It stands above the log, which writes its dates with the
// language's month names.
#include <cstdint>

namespace doorkit::internal {

void LoadLanguage();
// Record n of the language table, its .RAL file opened for the run; false
// when there is no such record or its file does not open.
bool OpenLanguage(uint8_t n);

}  // namespace doorkit::internal
