#pragma once
// Which line the caller is on. Chosen once at start-up, first that applies:
// the command line's -CONNECT (the door calls the host) and -SOCKET; on a
// drop-file session a pty the host runs the door on, the drop file's socket,
// the socket the host appended to the command line, standard input/output
// when the host hands the caller over there (a socket, a pipe, a terminal
// that is not the sysop's); FOSSIL_COM<n> as a Remote Access node has it.
// The choice is logged once.

namespace doorkit::internal {

// Binds COM port 1 (the port the session then uses) to the chosen line, or
// makes the session local. A drop file that names a connection the door
// cannot find, or a host that cannot be called, ends the door with the
// reason named.
void ChooseCallerLine();

}  // namespace doorkit::internal
