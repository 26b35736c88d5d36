#pragma once
// The node's activity file: what the BBS shows for this node while the door
// runs. It never fails the door.
#include <string>

namespace doorkit::internal {

void SetUserActivity(const std::string& text);
void ClearUserActivity();

}  // namespace doorkit::internal
