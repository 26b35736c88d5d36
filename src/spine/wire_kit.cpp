#include "spine/wire_kit.h"

#include <string>

#include "input/input_calls.h"
#include "platform/console/console.h"
#include "platform/line/standard_line_calls.h"
#include "platform/monitor/monitor_calls.h"
#include "platform/pc/keyboard.h"
#include "platform/time/idle_wait_calls.h"
#include "supervise/external.h"
#include "supervise/inactivity.h"
#include "supervise/monitor_info.h"
#include "supervise/output_wait_pass.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "supervise/time_account_calls.h"
#include "term/term_calls.h"
#include "texts/log.h"
#include "util/multitasker_calls.h"

namespace doorkit::internal {

namespace {
void LogMonitorProblem(const std::string& problem) { WriteLog("No node monitor: " + problem); }
}  // namespace

void WireKit() {
  // Keys in the BIOS queue keep the door's waits awake, as the console's
  // input on its descriptor does.
  IdleWaitCalls = {.WakeCheck = BiosKeysWantAttention, .OutputWaitPass = SuperviseOutputWait};
  // Before any line is opened: a line on the console's own terminal makes
  // it headless, whether the console started before it or after.
  StandardLineCalls = {.LineNoted = ConsoleNoteLineDescriptor};
  MonitorCalls = {.NodeInfo = NodeMonitorInfo, .ReportProblem = LogMonitorProblem};
  MultitaskerCalls = {.WakeupMs = SessionWakeupMs};
  InputCalls = {.CheckTime = CheckTime,
                .RunSysopKey = RunSysopKey,
                .RedrawStatusPage = RedrawStatusPage,
                .Inactivity = InactivityWarning,
                .DisconnectIdleCaller = DisconnectIdleCaller};
  TermCalls = {.RunProgram = RunExternal, .Delay = DoorDelay, .RedrawStatusPage = RedrawStatusPage};
  TimeAccountCalls = {.TimeWarning = TimeWarning};
}

}  // namespace doorkit::internal
