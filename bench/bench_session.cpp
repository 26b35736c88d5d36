#include "bench_session.h"

#include "serial/fossil.h"
#include "session/lifecycle.h"
#include "session/session.h"
#include "term/terminal.h"

SinkLine& StartBenchSession(bool avatar) {
  static SinkLine line;
  ResetKit();
  InstallFossilDriver(&line);
  Session.DoorActive = true;
  Session.LocalMode = false;
  Session.AnsiMode = true;
  Session.AvatarMode = avatar;
  SetWord(ExitImage(), Xi::Baud, 38400);
  SetString(ExitImage(), Xi::UserName, 35, "John Smith");
  SetWord(ExitImage(), Xi::TimeLeft, 600);
  SetStatusPage(10);
  Session.ComPort = 1;
  SetFossilPort(0);
  InstallDoorDevice();
  return line;
}

std::string AnsiArt(size_t bytes) {
  static const std::string pattern =
      "\x1b[1;33;44m\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb\x1b[0m  \x1b[36mThe \x1b[1mquiz\x1b[0m door "
      "\xb0\xb1\xb2\xdb \x1b[5;31mnew!\x1b[0m\x1b[10C\x1b[32mcall us\r\n"
      "\x1b[1;34m\xba\x1b[0m plain text line with a few words to fill it out nicely     \x1b[1;34m\xba\r\n"
      "\x1b[2;10H\x1b[35mpositioned\x1b[K\x1b[0m\r\n";
  std::string out;
  out.reserve(bytes + pattern.size());
  while (out.size() < bytes) out += pattern;
  out.resize(bytes);
  return out;
}
