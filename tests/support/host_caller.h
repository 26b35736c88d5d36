#pragma once
// The caller's end of a call to a BBS: the terminal program's socket, which
// the test types into and reads from while the host carries the call.
#include <chrono>
#include <string>
#include <string_view>

// All of bytes on a socket or a pty's master, waiting while it is full;
// false once the other end has gone.
bool SendAll(int fd, std::string_view bytes);

class CallerConnection {
 public:
  CallerConnection() = default;
  ~CallerConnection();
  CallerConnection(const CallerConnection&) = delete;
  CallerConnection& operator=(const CallerConnection&) = delete;

  // Takes the descriptor of the caller's end over.
  void Adopt(int fd);
  void Send(const std::string& bytes);
  // Reads what arrives until `needle` has been received, the other end has
  // closed or the time is up.
  bool WaitFor(const std::string& needle, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Takes in what has arrived, waiting at most `wait` for the first of it.
  void ReadArrived(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // The caller drops the call.
  void HangUp();

  const std::string& Received() const { return received_; }
  // Everything the caller typed.
  const std::string& Sent() const { return sent_; }

 private:
  // Reads for at most timeoutMs; false once the other end has closed.
  bool ReadFor(int timeoutMs);
  int fd_ = -1;
  std::string received_, sent_;
};
