#pragma once
// A node number a door takes for the length of its call, when no BBS hands
// it one: doors started at once for callers of their own (socat, inetd,
// systemd) each get a node nobody else has, so their logs, monitors and
// times never mix. The claim is a lock on a file of the directory's, which
// the kernel gives up when the door ends, however it ends.
#include <string>

namespace doorkit::internal {

// The lowest node from 1 to 255 no other door holds in dir (made 0700 when
// missing), held from now on; 0 when none could be taken.
int ClaimFreeNode(const std::string& dir);

}  // namespace doorkit::internal
