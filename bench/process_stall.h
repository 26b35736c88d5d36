#pragma once
// A caller who stops reading: at the door's answer field the caller sends a
// burst of keys (each past the full field answered with a bell) and then
// reads nothing while staying connected, so the door's output fills the
// connection and the door waits to send. The idle benchmark watches such a
// door beside the idle ones.
#include <cstddef>

#include "process_launch.h"

// Sends the burst and waits until the door can send no more; the bytes
// that wait unread at the caller then. Throws when the door never stalls.
size_t StallTheCaller(LaunchedProcess& door);
