#pragma once
// The test kit's private directory (testing/private_dir.h). The doors a
// test process starts offer their monitor sockets in one of these
// (DOOR_MONITOR_DIR), so that doors of tests running side by side on the
// same node number never meet.
#include "testing/private_dir.h"

using doorkit::testing::PrivateDir;
