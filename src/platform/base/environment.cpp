#include "platform/base/environment.h"

#include <cstdlib>

namespace doorkit::internal {

const char* EnvironmentValue(const char* name) { return std::getenv(name); }

}  // namespace doorkit::internal
