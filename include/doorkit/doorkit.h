#pragma once
// The whole public face of the door kit. A door includes this, or only the
// headers it uses:
//
//   doorkit/door.h     RunDoor, DoorInfo, Halt, CallEnded: starting and ending the door
//   doorkit/session.h  the caller, the terminal, the time left, the directories
//   doorkit/output.h   writing, colours, the cursor, clearing
//   doorkit/input.h    keys and line input
//   doorkit/display.h  display files
//   doorkit/files.h    files shared with other nodes, and an open that waits for them
//   doorkit/hooks.h    the door's own warnings and last word, the status rows for the door
//   doorkit/log.h      the BBS's log
//   doorkit/status.h   the sysop's status rows
//   doorkit/text.h     text and number helpers
//   doorkit/version.h  the kit's version, compiled against and linked with
//   doorkit/blocks.h   keys by name, pause, menus, boxes, windows, masked fields
//   doorkit/print.h    formatted printing with colour tags
//   doorkit/chat.h     the sysop's chat with the caller on Alt-C
//
// doorkit/testing.h, the test kit for doors, is a library of its own.
#include "doorkit/blocks.h"
#include "doorkit/chat.h"
#include "doorkit/display.h"
#include "doorkit/door.h"
#include "doorkit/files.h"
#include "doorkit/hooks.h"
#include "doorkit/input.h"
#include "doorkit/log.h"
#include "doorkit/output.h"
#include "doorkit/print.h"
#include "doorkit/session.h"
#include "doorkit/status.h"
#include "doorkit/text.h"
#include "doorkit/version.h"
