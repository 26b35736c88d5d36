/*
 * Moves frames between a door and one monitor over a non-blocking socket. Outgoing frames gather
 * in Out and LinkFlush writes what the socket takes; LinkQueueScreen compares Crt with Sent and
 * queues the rows that differ. Incoming bytes pass through In, which cuts them into frames for the
 * callback. Failures, timeouts and a closed connection set Gone, and the descriptor is left for
 * the owner to close.
 */
#include "platform/monitor/monitor_link.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace doorkit::internal {

namespace {
constexpr size_t ReadChunk = 512;
constexpr int ReadsPerServe = 4;  // a flood of keys cannot hold the door here
}  // namespace

bool LinkAttached(const MonitorLink& l) { return l.At == MonitorStage::Driving || l.At == MonitorStage::Watching; }

void LinkQueue(MonitorLink& l, const std::string& frame, MonitorCounts& counts) {
  l.Out += frame;
  counts.MostPending = std::max(counts.MostPending, l.Out.size());
}

void LinkFlush(MonitorLink& l) {
  while (!l.Out.empty() && !l.Gone) {
    const ssize_t n = send(l.Fd, l.Out.data(), l.Out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      // A partial write removes just the bytes that went out, so the rest of a cut frame leads the
      // next send and the stream stays in step.
      l.Out.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    l.Gone = true;
  }
}

void LinkQueueScreen(MonitorLink& l, MonitorCounts& counts) {
  if (!LinkAttached(l) || l.Gone) return;
  const bool first = l.Sent.empty();
  // An unchanged Version spares comparing cells; the first frame skips this test and the row
  // comparison, so it carries every row.
  const bool cellsSame = !first && Crt.Version == l.SentVersion;
  if (cellsSame && Crt.CurX == l.SentX && Crt.CurY == l.SentY && Crt.Bells == l.SentBells) return;
  MonitorScreen s;
  s.CurX = Crt.CurX;
  s.CurY = Crt.CurY;
  s.Bells = Crt.Bells;
  for (int row = 0; row < ScreenRows && !cellsSame; ++row) {
    const Cell* now = ScreenRow(row);
    if (!first && std::equal(now, now + ScreenCols, l.Sent.begin() + row * ScreenCols)) continue;
    s.Rows.push_back(static_cast<uint8_t>(row));
    s.Cells.insert(s.Cells.end(), now, now + ScreenCols);
  }
  if (!first && s.Rows.empty() && s.CurX == l.SentX && s.CurY == l.SentY && s.Bells == l.SentBells) {
    // The cells were touched but came out the same; noting the version saves the next call the
    // comparison.
    l.SentVersion = Crt.Version;
    return;
  }
  // Returning before the Sent fields change keeps the differences, so a later call finds them
  // again.
  if (l.Out.size() + MonitorScreenFrameBytes(s.Rows.size()) > MonitorSendLimit) {
    ++counts.ScreensHeldBack;
    return;
  }
  LinkQueue(l, EncodeScreen(s), counts);
  ++counts.ScreensSent;
  if (first) l.Sent.resize(Crt.Cells.size());
  std::copy(Crt.Cells.begin(), Crt.Cells.end(), l.Sent.begin());
  l.SentVersion = Crt.Version;
  l.SentX = s.CurX;
  l.SentY = s.CurY;
  l.SentBells = s.Bells;
}

void LinkCheckStuck(MonitorLink& l, int64_t nowMs, MonitorCounts& counts) {
  // Measured for a full screen, even if fewer rows changed; one look that finds room restarts the
  // clock.
  if (l.Out.size() + MonitorScreenFrameBytes(ScreenRows) <= MonitorSendLimit) {
    l.FullSinceMs = -1;
    return;
  }
  if (l.FullSinceMs < 0) l.FullSinceMs = nowMs;
  if (nowMs - l.FullSinceMs >= MonitorStuckMs && !l.Gone) {
    l.Gone = true;
    ++counts.Dropped;
  }
}

void LinkCheckAttachTime(MonitorLink& l, int64_t nowMs, MonitorCounts& counts) {
  if (l.At != MonitorStage::Greeting || l.Gone || nowMs - l.AcceptedMs < MonitorAttachMs) return;
  l.Gone = true;
  ++counts.NeverAttached;
}

int64_t LinkDeadlineMs(const MonitorLink& l) {
  int64_t at = -1;
  if (l.At == MonitorStage::Greeting) at = l.AcceptedMs + MonitorAttachMs;
  if (l.FullSinceMs >= 0) {
    const int64_t drop = l.FullSinceMs + MonitorStuckMs;
    if (at < 0 || drop < at) at = drop;
  }
  return at;
}

void LinkRead(MonitorLink& l, const std::function<void(MonitorLink&, const MonitorFrame&)>& onFrame) {
  uint8_t buffer[ReadChunk];
  for (int i = 0; i < ReadsPerServe && !l.Gone; ++i) {
    const ssize_t n = recv(l.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      l.Gone = true;
      return;
    }
    l.In.Append(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
    // The callback may set Gone, which stops the frames behind it from being handed on.
    while (!l.Gone) {
      const auto frame = l.In.Next();
      if (!frame) break;
      onFrame(l, *frame);
    }
    if (l.In.Failed()) l.Gone = true;
    // A short read means the socket was drained, so another recv is spared.
    if (static_cast<size_t>(n) < sizeof buffer) return;
  }
}

}  // namespace doorkit::internal
