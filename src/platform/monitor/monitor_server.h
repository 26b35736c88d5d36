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

#include "platform/monitor/monitor_bounds.h"
#include "platform/monitor/monitor_protocol.h"

namespace doorkit::internal {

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
MonitorCounts MonitorServerCounts();

}  // namespace doorkit::internal
