#pragma once
// The pseudo-terminals today's BBS packages run their doors on, made the way
// each host's own code makes them: the line settings it gives a new pty, the
// window size, and the child's half of forkpty (a session of its own with
// the pty as its controlling terminal).
#include <termios.h>

#include <optional>

struct PtyModes {
  // The settings the host gives the new pty; none leaves the kernel's own
  // for a new pty (openpty with no termios).
  std::optional<termios> Modes;
  int Rows = 25;
  int Cols = 80;
};

// Synchronet 3.20 (src/sbbs3/xtrn.cpp, external() on Unix, a stdio door that
// is not binary): glibc's cooked TTYDEF_* flags (echo, ISIG, ISTRIP, tabs
// expanded; the pty driver itself keeps eight bits without parity), every
// control character disabled and then set one by one from the C* defaults.
// The 19200 baud it sets first is lost when c_cflag is assigned after it.
termios SynchronetPtyModes();
// WWIV 5.7 (bbs/exec_unix.cpp, UnixSpawn): the same TTYDEF_* flags, with
// glibc's ttydefchars copied over c_cc as it stands. That array is in BSD
// order, so on Linux VINTR is ^D, VMIN 18 and VTIME 21: a door that makes
// the pty raw but keeps these has a blocking read wait for 18 bytes.
termios WwivPtyModes();
// node-pty (src/unix/pty.cc, PtyFork) as ENiGMA½ spawns a door with it,
// encoding null: cooked with echo, no IUTF8, 38400 baud.
termios NodePtyModes();
// cfmakeraw on an empty termios: Talisman's raw pty.
termios RawPtyModes();

struct PtyPair {
  int Master = -1;
  int Slave = -1;
};
// A new pty as openpty(3) makes it, both ends closed on exec; the master
// does not block. Throws when none can be had.
PtyPair OpenHostPty(const PtyModes& modes);

// In the child, before exec: a session of its own with the slave as its
// controlling terminal (what forkpty's login_tty does before its dups).
void TakeControllingTerminal(int slave);
