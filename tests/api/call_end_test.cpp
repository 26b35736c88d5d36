// Every end of a call reaches the door as one doorkit::CallEnded that says
// why; a door that swallows it is ended again and the log says it once.
#include <doorkit/door.h>
#include <doorkit/input.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/signals.h"
#include "platform/pc/keyboard.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "support/remote_node.h"
#include "util/bytes.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The reason of the end the door's next few looks at the keys meet.
std::optional<doorkit::EndReason> EndAtTheKeys() {
  try {
    for (int i = 0; i < 3; ++i) doorkit::KeyReady();
  } catch (const doorkit::CallEnded& end) {
    return end.Reason();
  }
  return std::nullopt;
}

using CallEnd = RemoteNodeTest;

TEST_F(CallEnd, TheCarrierLost) {
  OpenSession();
  line.Carrier = false;
  EXPECT_EQ(EndAtTheKeys(), doorkit::EndReason::CarrierLost);
}

TEST_F(CallEnd, TheTimeUsedUp) {
  OpenSession();
  doorkit::KeyReady();
  SetWord(ExitImage(), Xi::TimeLeft, 1);
  clock.AdvanceTicks(TicksPerMinute);
  EXPECT_EQ(EndAtTheKeys(), doorkit::EndReason::TimeUp);
}

TEST_F(CallEnd, TheSysopsKey) {
  OpenSession();
  BiosPushKey(0, 16);  // Alt-Q: back to the BBS
  EXPECT_EQ(EndAtTheKeys(), doorkit::EndReason::Sysop);
}

TEST_F(CallEnd, ATerminationSignal) {
  OpenSession();
  InstallSignalHandlers();
  std::raise(SIGTERM);
  const std::optional<doorkit::EndReason> reason = EndAtTheKeys();
  std::signal(SIGTERM, SIG_DFL);
  ClearTerminationRequest();
  EXPECT_EQ(reason, doorkit::EndReason::Terminated);
}

TEST_F(CallEnd, AnIdleCallerLetGoIsLoggedOnceThoughTheDoorSwallowsIt) {
  OpenSession();
  std::vector<doorkit::EndReason> ends;
  RunToEnd([this, &ends] {
    for (int round = 0; round < 8; ++round) {
      try {
        clock.AdvanceTicks(TicksPerMinute + 1);
        doorkit::KeyReady();
      } catch (const doorkit::CallEnded& end) {
        ends.push_back(end.Reason());
        // The line dropped by the kit: the modem hangs up.
        line.Carrier = false;
      } catch (...) {
      }
    }
  });
  ASSERT_GE(ends.size(), 2u) << "the door ran on and was ended again";
  EXPECT_EQ(ends[0], doorkit::EndReason::Inactivity);
  EXPECT_EQ(ends[1], doorkit::EndReason::CarrierLost);
  EXPECT_EQ(Count(Log(), "Keyboard inactivity timeout"), 1u) << Log();
  EXPECT_EQ(Count(Log(), "Carrier lost."), 0u) << "the end was logged already: " << Log();
}

TEST_F(CallEnd, ACarrierThatComesBackIsLostAnew) {
  OpenSession();
  line.Carrier = false;
  EXPECT_EQ(EndAtTheKeys(), doorkit::EndReason::CarrierLost);
  EXPECT_EQ(EndAtTheKeys(), doorkit::EndReason::CarrierLost);
  line.Carrier = true;
  EXPECT_EQ(EndAtTheKeys(), std::nullopt);
  line.Carrier = false;
  EXPECT_EQ(EndAtTheKeys(), doorkit::EndReason::CarrierLost);
  EXPECT_EQ(Count(Log(), "Carrier lost."), 2u) << Log();
}

}  // namespace
