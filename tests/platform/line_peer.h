#pragma once
// Real connections for the line driver's tests: the door's end (handed to
// the driver as fd:N) and the caller's end, which the test works directly.
#include <chrono>
#include <string>

struct Connection {
  int Door = -1;
  int Peer = -1;
  bool Pty = false;  // the peer is a pty master: a hang-up reads as EIO
};

enum class ConnectionKind { SocketPair, Pty, Tcp };
std::string KindName(ConnectionKind kind);
Connection Connect(ConnectionKind kind);
void CloseConnection(Connection& c);

// The caller's side, with generous time limits only as a safety net.
void PeerWrite(int fd, const std::string& bytes);
// Reads until `count` bytes have come, the peer reads an end, or the limit.
std::string PeerRead(int fd, size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
// Reads until `needle` has come.
std::string PeerReadUntil(int fd, const std::string& needle,
                          std::chrono::milliseconds limit = std::chrono::seconds(10));
// True when the peer reads the end of the connection (after any data).
bool PeerSeesEnd(int fd, std::chrono::milliseconds limit = std::chrono::seconds(10));
