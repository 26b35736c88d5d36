#pragma once
// Which line the caller is on. Chosen once at start-up, first that applies:
// the command line's -SOCKET; a drop file's socket; standard input/output
// when the host hands the caller over there (a socket, a pty or a pipe);
// FOSSIL_COM<n> as a Remote Access node has it. The choice is logged once.

// Binds COM port 1 (the port the session then uses) to the chosen line, or
// makes the session local. A drop file that names a connection the door
// cannot find ends the door with the file and the line named.
void ChooseCallerLine();
