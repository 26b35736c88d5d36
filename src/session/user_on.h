#pragma once
// USERON.BBS: the caller's entry gives the node number, and is written back
// in place to show the caller's activity to the other nodes.

namespace doorkit::internal {

namespace Uo {
constexpr unsigned UserName = 0;   // string[35]
constexpr unsigned Handle = 36;    // string[35]
constexpr unsigned Line = 72;      // byte, the node number
constexpr unsigned City = 75;      // string[25]
constexpr unsigned Status = 101;   // byte
constexpr unsigned StatusText = 103;  // string[10]
}  // namespace Uo

// Finds the caller's entry (the last one carrying the caller's exact name).
void FindUserOn();
// Writes the caller's entry back with the name, handle and city the call
// has now; nothing without an entry of the caller's own.
void UpdateUserOn();

}  // namespace doorkit::internal
