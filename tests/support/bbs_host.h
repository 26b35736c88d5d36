#pragma once
// Today's BBS packages as their own code starts a door, each recipe naming
// the release and file it follows: where the package keeps its directory,
// the node's drop files and the door, the drop files it writes for the
// call, the command it runs, and the pty, descriptors, pump and hang-up of
// support/host_launch.h.
#include <string>

#include "support/drop_node.h"
#include "support/host_launch.h"

// The caller's terminal as the host learnt it at log-on.
struct CallerTerminal {
  bool Utf8 = false;  // a UTF-8 terminal (xterm, PuTTY); else code page 437 (SyncTERM)
  bool Ansi = true;   // else plain text: emulation 0
  int Rows = 25;
};

struct HostPlan {
  HostSetup Setup;
  DoorCommand Command;
};

// One way a package runs a door.
struct BbsHost {
  HostDirs Dirs;      // its own directory, the node's drop files, the door
  DropCaller Caller;  // the user as that package keeps them, on its node
  // Writes the package's drop files for the call into the node directory
  // and says how the package starts the door.
  HostPlan (*Plan)(const DropNode& node, const CallerTerminal& terminal);
};

// Synchronet: a native socket door, "quizdoor -D %f", DOOR32.SYS with the
// passthru socket; and a native stdio door with the same command line.
BbsHost SynchronetSocketDoor();
BbsHost SynchronetStdioDoor();
// ENiGMA½ abracadabra doors: io: stdio with a DORINFO drop file, and
// io: socket with door32.sys, the door calling {srvPort}.
BbsHost EnigmaStdio();
BbsHost EnigmaSocket();
// WWIV: a STDIO chain, "quizdoor -D %E", from the BBS directory.
BbsHost Wwiv();
// Magicka doors.ini, stdio = true and stdio = false: node and socket appended.
BbsHost MagickaStdio();
BbsHost MagickaSocket();
// Talisman: the node appended to the door's start-up script.
BbsHost Talisman();
// Mystic on Linux: "quizdoor -SOCKET %0 -N %3 -D <its temp directory>",
// where %0 is 1 on Unix, the node's socket as standard input and output.
BbsHost MysticLinux();
// A host that hands the door its node's socket as standard input and
// output, with a 52-line DOOR.SYS ("-TIMELEFT 45"), or with nothing but
// DORINFO1.DEF on a raw socket ("-RAW").
BbsHost DoorSysHost();
BbsHost DorInfoHost();
