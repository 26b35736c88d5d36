#include "platform/console/console_capability.h"

#include <curses.h>

#include <term.h>

namespace doorkit::internal {

namespace {

// tputs hands its output to a function without a context pointer; the
// console runs on one thread, so one collecting string serves.
std::string* Collecting = nullptr;

int Collect(int ch) {
  if (Collecting) *Collecting += static_cast<char>(ch);
  return ch;
}

}  // namespace

std::string CapabilityText(const char* cap) {
  std::string out;
  if (!cap || cap == reinterpret_cast<const char*>(-1) || !*cap) return out;
  Collecting = &out;
  tputs(cap, 1, Collect);
  Collecting = nullptr;
  return out;
}

}  // namespace doorkit::internal
