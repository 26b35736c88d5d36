#pragma once
// What the door's exit code tells the BBS or the script that started it.
// An orderly call ends with 0, however it ended (the quiz done, the
// caller's hang-up, the time used up, the sysop's hang-up). A run-time
// error ends with its DOS number (2 file not found, 3 path not found, 5
// access denied, 100 read past the end, 101 disk write error, 103 file not
// open), a file not written back with the same numbers. The codes below
// are those of a door that could not start a session at all; none of them
// is a run-time error's number.

namespace doorkit::internal {

namespace DoorExit {
constexpr int Orderly = 0;
// A drop file that cannot be used, or the line it names not there.
constexpr int DropFileUnusable = 1;
// A command line the door does not understand (the usage is shown).
constexpr int BadCommandLine = 2;
// No host at all: no CONFIG.RA, no drop file.
constexpr int NoHost = 7;
// The host is there but its files cannot be used: CONFIG.RA unreadable or
// of a release too old, EXITINFO.BBS unreadable.
constexpr int HostFilesUnusable = 8;
// The caller's line cannot be opened (FOSSIL_COM<n>, -CONNECT).
constexpr int LineNotOpened = 9;
}  // namespace DoorExit

}  // namespace doorkit::internal
