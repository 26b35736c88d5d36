/*
 * Lists the standard streams that carry the caller's line, until a reset, and passes each report
 * to the listener if one is set.
 */
#include "platform/line/standard_line.h"

#include <algorithm>

#include "platform/base/reset_registry.h"
#include "platform/line/standard_line_calls.h"

namespace doorkit::internal {

namespace {
std::vector<int> noted;
[[maybe_unused]] const bool NotedLinesReset = RegisterReset([] { noted.clear(); });
}  // namespace

constinit StandardLineCallbacks StandardLineCalls;

void NoteStandardLine(int fd) {
  // A repeat is not stored twice, but the listener still hears it.
  if (std::find(noted.begin(), noted.end(), fd) == noted.end()) noted.push_back(fd);
  if (StandardLineCalls.LineNoted) StandardLineCalls.LineNoted(fd);
}

std::vector<int> NotedStandardLines() { return noted; }

}  // namespace doorkit::internal
