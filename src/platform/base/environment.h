#pragma once
// The process's environment, where a host or a sysop's script sets the
// door's choices.

namespace doorkit::internal {

// The variable's value; nullptr when it is not set (an empty value is set).
const char* EnvironmentValue(const char* name);

}  // namespace doorkit::internal
