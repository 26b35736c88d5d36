// The library's version, from the same header a door compiles against, so
// the numbers and the text cannot drift apart.
#include "doorkit/version.h"

namespace doorkit {

Version KitVersion() { return CompiledVersion; }

}  // namespace doorkit
