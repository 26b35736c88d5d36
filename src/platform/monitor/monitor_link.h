#pragma once
// One monitor's connection to the door: what it has said, what waits to go
// out to it (bounded), and the screen as it has it, so that only the rows
// that changed are sent. Every call is non-blocking.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/monitor/monitor_bounds.h"
#include "platform/monitor/monitor_protocol.h"

namespace doorkit::internal {

enum class MonitorStage { Greeting, Listing, Driving, Watching };

struct MonitorLink {
  int Fd = -1;
  MonitorStage At = MonitorStage::Greeting;
  MonitorFrameReader In{MonitorFrameReader::Side::Door};
  std::string Out;
  // The screen as the monitor has it; empty until its first Screen frame.
  std::vector<Cell> Sent;
  uint64_t SentVersion = 0;
  uint8_t SentX = 0, SentY = 0;
  uint32_t SentBells = 0;
  int64_t AcceptedMs = 0;    // when the door took the connection
  int64_t FullSinceMs = -1;  // since when a whole screen has not fitted
  bool Gone = false;         // to be closed
};

bool LinkAttached(const MonitorLink& l);
// Adds bytes to what goes out (the caller keeps within the bound).
void LinkQueue(MonitorLink& l, const std::string& frame, MonitorCounts& counts);
// Writes what it can now; a connection that fails is Gone.
void LinkFlush(MonitorLink& l);
// The rows that differ from what the monitor has, as one Screen frame when
// the buffer has room for it; otherwise held back, so that the next frame
// carries the newest screen and only the steps between are lost.
void LinkQueueScreen(MonitorLink& l, MonitorCounts& counts);
// A monitor whose buffer has had no room for a whole screen for
// MonitorStuckMs has stopped reading: it is Gone, and counted as dropped.
void LinkCheckStuck(MonitorLink& l, int64_t nowMs, MonitorCounts& counts);
// A connection that has not attached MonitorAttachMs after it was taken
// is Gone, and counted as never attached.
void LinkCheckAttachTime(MonitorLink& l, int64_t nowMs, MonitorCounts& counts);
// When the door must look at the connection though nothing arrives on it:
// its time to attach running out, or its full buffer's time to be dropped;
// -1 when neither can come.
int64_t LinkDeadlineMs(const MonitorLink& l);
// Reads what has come (a bounded amount) and hands each whole frame on; the
// end of the connection or malformed bytes make it Gone.
void LinkRead(MonitorLink& l, const std::function<void(MonitorLink&, const MonitorFrame&)>& onFrame);

}  // namespace doorkit::internal
