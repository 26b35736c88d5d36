#pragma once
// The peer kits' figures. None of them is measured by door_bench: they are
// constants from one side-by-side run on another set-up, printed beside
// the door's measurements with a mark, and the table's note says where and
// when they were measured. The door's limits are its own (ratios against
// cat or a bare program measured in the same round), never these.
#include <string>

// The run the constants come from.
constexpr const char* PeerRunDate = "2027-01-02";
constexpr const char* PeerRunSetUp =
    "OpenDoors 6.30 socket door with od_hotkey_menu and door++ on stdio, beside a door on the installed kit "
    "(DisplayFile(..., \"Qq\", 0), -D DOOR32.SYS), loopback TCP, medians of 7 rounds";

// What follows a peer's figure in the table, and the note under the table
// that says where and when.
constexpr const char* PeerMark = " (measured once elsewhere)";
std::string PeerNote();

// OpenDoors: the 1 MiB ANSI screen, exec to the last byte.
constexpr double OpenDoorsDisplayHotKeysMs = 25800;
constexpr double OpenDoorsDisplayMs = 12900;  // without hot keys
constexpr double OpenDoorsCallsPerKb = 70.6;
constexpr double OpenDoorsIdleWakeups = 10;  // a second, at a key wait
// A hang-up noticed on a socket, from the caller's close to the exit.
constexpr double OpenDoorsHangUpLowMs = 0.3;
constexpr double OpenDoorsHangUpHighMs = 0.8;
constexpr double OpenDoorsStartupMs = 3.06;  // exec to the first byte
constexpr double OpenDoorsPeakMb = 1.49;

// door++ on stdio, the same run.
constexpr double DoorPlusPlusDisplayMs = 1703;
constexpr double DoorPlusPlusCallsPerKb = 23.6;
constexpr double DoorPlusPlusHangUpAtKeyMs = 661;
constexpr double DoorPlusPlusHangUpInDisplayMs = 833;

// "OpenDoors 25800 ms (measured once elsewhere)": a peer's figure as the table shows it.
std::string PeerFigure(const char* peer, const std::string& value);
