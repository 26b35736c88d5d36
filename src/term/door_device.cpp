// The door output device: standard output and input replaced by records
// whose handlers send every written character to the caller and the local
// screen, and read a line typed on either side.
#include "input/keys.h"
#include "term/open_field.h"
#include "term/terminal.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

TerminalState Term;
[[maybe_unused]] const bool TermResets = RegisterReset([] { Term = {}; });

namespace {

int Nothing(TextDevice&) { return 0; }

void FillDoorRecord(TextDevice& dev) {
  dev = TextDevice{};
  dev.Handle = 0xFFFF;
  dev.OpenMode = TextDevice::Mode::Closed;
  dev.BufSize = 128;
  dev.OpenFunc = DoorOpen;
  dev.InOutFunc = DoorInOut;
  dev.FlushFunc = DoorInOut;
  dev.CloseFunc = Nothing;
}

}  // namespace

TextDevice LocalScreenDevice(TextDevice::Mode mode) {
  TextDevice dev;
  AssignLocalScreen(dev);
  OpenTextDevice(dev, mode);
  if (mode == TextDevice::Mode::Input) dev.FlushFunc = Nothing;
  return dev;
}

void InstallDoorDevice() {
  Term.SavedInput = Input;
  Term.SavedOutput = Output;
  FillDoorRecord(Input);
  OpenTextDevice(Input, TextDevice::Mode::Input);
  FillDoorRecord(Output);
  OpenTextDevice(Output, TextDevice::Mode::Output);
}

int DoorOpen(TextDevice& dev) {
  if (dev.OpenMode == TextDevice::Mode::Input) dev.FlushFunc = Nothing;
  return 0;
}

int DoorInOut(TextDevice& dev) {
  if (dev.OpenMode == TextDevice::Mode::Input)
    DoorReadLine(dev);
  else
    DoorWrite(dev);
  // Every batch gives the key input, the clock and the carrier watch a turn.
  OutsideWriterScope poll;
  KeyReady();
  return 0;
}

}  // namespace doorkit::internal
