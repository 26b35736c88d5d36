// Stands in until the real file is written; delete it then.
#include "supervise/external.h"

ExpandedCommand ExpandCommandLine(const std::string&) { return {}; }
void RunExternal(const std::string&) {}
