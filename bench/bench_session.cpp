/*
 * Opens test sessions on an in-memory sink or on one end of a socketpair, where a reader thread
 * empties the other end until the destructor joins it.
 */
#include "bench_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "serial/fossil.h"
#include "support/test_session.h"

// Ten hours on the clock: no minute's charge ends a long benchmark.
constexpr uint16_t BenchTimeLeft = 600;

SinkLine& StartBenchSession(bool avatar) {
  // Static, since the session still writes to it after this returns; Bytes carries over between
  // calls.
  static SinkLine line;
  OpenTestSession({.driver = &line, .avatar = avatar, .timeLeft = BenchTimeLeft});
  return line;
}

struct RealLineSession::Drain {
  int Ours = -1, Door = -1;
  std::atomic<bool> Stop{false};
  std::atomic<uint64_t> Bytes{0};
  std::thread Reader;
};

RealLineSession::RealLineSession() : drain_(new Drain) {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) throw std::runtime_error("socketpair");
  drain_->Ours = sv[0];
  drain_->Door = sv[1];
  drain_->Reader = std::thread([d = drain_] {
    std::vector<char> buf(1 << 16);
    while (!d->Stop) {
      pollfd p{d->Ours, POLLIN, 0};
      // The 20 ms timeout lets the thread notice Stop on a quiet line; an endless poll could block
      // the join.
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t r = read(d->Ours, buf.data(), buf.size());
      if (r <= 0) return;
      d->Bytes += static_cast<uint64_t>(r);
    }
  });
  // Descriptor 5, say, becomes fd:5, set before the session opens its line.
  setenv("FOSSIL_COM1", ("fd:" + std::to_string(drain_->Door)).c_str(), 1);
  OpenTestSession({.openLine = true, .timeLeft = BenchTimeLeft});
}

RealLineSession::~RealLineSession() {
  DoneFossil();
  drain_->Stop = true;
  // Joined before the closes and the delete, because the thread still uses Ours through its raw
  // Drain pointer.
  drain_->Reader.join();
  close(drain_->Ours);
  close(drain_->Door);
  unsetenv("FOSSIL_COM1");
  delete drain_;
}

uint64_t RealLineSession::Drained() const { return drain_->Bytes; }
