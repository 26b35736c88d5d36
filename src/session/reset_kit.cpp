// Every record of the kit back to its start-up value, so each test (and a
// fuzz run) starts from the state the program starts in.
#include "door/quiz.h"
#include "input/keys.h"
#include "input/line_input.h"
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/text_device.h"
#include "serial/fossil.h"
#include "session/host_config.h"
#include "session/lifecycle.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "term/control_codes.h"
#include "term/local_emulation.h"
#include "term/terminal.h"
#include "texts/display_file.h"
#include "texts/language.h"
#include "util/multitasker.h"

void ResetKit() {
  ProgramEnd = EndState{};
  ClearTerminationRequest();
  ResetScreen();
  ResetKeyboard();
  ResetTextDevices();
  Multitasker = MultitaskerState{};
  Session = SessionRecord{};
  Host = HostFiles{};
  ShellStartText.clear();
  ShellEndText.clear();
  Fossil = FossilState{};
  Term = TerminalState{};
  Emulation = EmulationState{};
  Codes = ControlCodeState{};
  Keys = KeyState{};
  LineEditor = LineInputSettings{};
  Timing = TimingState{};
  ResetLanguage();
  Display = DisplayState{};
  Quiz = QuizState{};
}
