#pragma once
// The door's console offered on a Unix socket for the node monitor
// (doormon): the local screen goes out as it changes, the keys of the
// monitor that drives come into the BIOS keyboard queue as the console's
// do. One monitor drives, any others watch. Everything is non-blocking
// and bounded: a monitor that is slow or gone never holds the door up.
//
// With no monitor attached the server costs nothing while the door idles:
// its listening socket is one more descriptor in the poll the door makes
// anyway, it sets no wait limit and its keyboard poll makes no call. Only
// a connection that has not attached yet limits the wait, to the end of
// its time to attach, and only while it is open.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/monitor/monitor_protocol.h"

// What the door tells of itself comes through monitor_calls.h, since this
// room knows nothing of the session.

// Opens the door's socket for the node (see monitor_place.h), named after
// the node and this process, so that doors sharing a node number never
// meet. An empty text when it is open; otherwise why not, for the host's
// log, and the door runs on without one. Sockets that killed doors left in
// the directory are removed; a stale one of this process id is replaced.
std::string MonitorStart(int node);
// The same, at the door's first wait rather than now: by then the door's
// first output has gone to the caller, who need not wait for the socket's
// set-up, and a monitor could not be served before that wait anyway. A
// problem goes to MonitorCalls.ReportProblem (for the host's log).
// MonitorStop before that wait opens nothing.
void MonitorStartAtFirstWait(int node);
// Sends every monitor the last screen and the end, closes them and removes
// the socket.
void MonitorStop();
bool MonitorIsListening();
const std::string& MonitorSocket();

// Alt-J, the sysop's shell, is the one sysop key a monitor cannot send: the
// shell would run on the door's standard files, and a door started by
// socat, inetd or systemd has the caller's connection there, so the caller
// would get the shell. doormon tells the sysop so instead.
bool MonitorKeyWithheld(const BiosKey& key);

// Takes what waits at the socket: new connections, keys, detaches; and
// sends what changed on the screen. The idle wait and the keyboard's poll
// call it; tests call it directly.
void MonitorServe();

// Counts for tests and benchmarks.
struct MonitorCounts {
  unsigned long Accepted = 0;
  unsigned long Refused = 0;        // peers of another user
  unsigned long Closed = 0;         // malformed input, gone, detached, or no room
  unsigned long Dropped = 0;        // stuck: its buffer stayed full
  unsigned long NeverAttached = 0;  // its time to attach ran out, or a newer one took its place
  unsigned long ScreensSent = 0;
  unsigned long ScreensHeldBack = 0;  // coalesced: no room in the buffer
  size_t MostPending = 0;             // the fullest any send buffer has been
  size_t Links = 0;                   // connections open now
};
MonitorCounts MonitorServerCounts();

// The bounds, for the tests that show them.
constexpr size_t MonitorSendLimit = 3 * MonitorScreenFrameBytes(ScreenRows);
constexpr int64_t MonitorStuckMs = 3000;
constexpr int64_t MonitorFrameIntervalMs = 40;
// Monitors attached at once (one drives, the others watch); an attach
// beyond them is closed unanswered. A node list's connection takes no
// place: it is closed as soon as its Hello is out.
constexpr size_t MonitorMaxLinks = 4;
// Connections that have not attached yet. They hold no monitor's place, so
// they can never keep the sysop out: each has MonitorAttachMs to attach,
// and one beyond this many closes the oldest of them. doormon sends its
// attach as it connects, so a real monitor attaches at its first look.
constexpr size_t MonitorMaxUnattached = 4;
constexpr int64_t MonitorAttachMs = 2000;
