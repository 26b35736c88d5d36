#pragma once
// The caller's line on the door's standard input and output, as a BBS that
// runs "stdio doors", socat, inetd or systemd hand it over: one socket or
// one terminal on both (then the input's descriptor serves both ways), or
// two pipes (read one, write the other).
#include <optional>

#include "platform/line/line_config.h"

namespace doorkit::internal {

// nullopt when either descriptor is not open.
std::optional<LineConfig> StandardStreamsLine(int inFd = 0, int outFd = 1);

}  // namespace doorkit::internal
