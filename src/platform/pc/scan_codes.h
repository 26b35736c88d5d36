#pragma once
// The PC keyboard's scan codes for the keys the kit acts on. The console
// turns the sysop's keys into them and a caller's cursor keys are decoded
// into them, so every layer above names a key the same way.
#include <cstdint>

namespace doorkit::internal {

namespace Scan {

constexpr uint8_t Esc = 1;
constexpr uint8_t Backspace = 14;
constexpr uint8_t Tab = 15;
constexpr uint8_t ShiftTab = 15;  // the Tab key's code, without a character
constexpr uint8_t Enter = 28;

// Alt with a letter gives the letter key's own code.
constexpr uint8_t AltQ = 16;
constexpr uint8_t AltO = 24;
constexpr uint8_t AltS = 31;
constexpr uint8_t AltG = 34;
constexpr uint8_t AltH = 35;
constexpr uint8_t AltJ = 36;
constexpr uint8_t AltL = 38;
constexpr uint8_t AltN = 49;

// F1-F10 are one run, and so is each modified form of them.
constexpr uint8_t F1 = 59;
constexpr uint8_t F8 = 66;
constexpr uint8_t F9 = 67;
constexpr uint8_t F10 = 68;
constexpr uint8_t ShiftF1 = 84;
constexpr uint8_t CtrlF1 = 94;
constexpr uint8_t AltF1 = 104;
constexpr uint8_t AltF10 = 113;

constexpr uint8_t Home = 71;
constexpr uint8_t Up = 72;
constexpr uint8_t PgUp = 73;
constexpr uint8_t Left = 75;
constexpr uint8_t Right = 77;
constexpr uint8_t End = 79;
constexpr uint8_t Down = 80;
constexpr uint8_t PgDn = 81;
constexpr uint8_t Ins = 82;
constexpr uint8_t Del = 83;

constexpr uint8_t CtrlLeft = 115;
constexpr uint8_t CtrlRight = 116;

// Fn (n = 1-10), and the same key with Alt held.
constexpr uint8_t FunctionKey(int n) { return static_cast<uint8_t>(F1 + n - 1); }
constexpr uint8_t AltFunctionKey(int n) { return static_cast<uint8_t>(AltF1 + n - 1); }
// Which of F1-F10 a code is (1-10), or 0 for any other key.
constexpr int FunctionKeyNumber(uint8_t scan) { return scan >= F1 && scan <= F10 ? scan - F1 + 1 : 0; }

static_assert(FunctionKey(8) == F8 && FunctionKey(10) == F10 && AltFunctionKey(10) == AltF10);

}  // namespace Scan

}  // namespace doorkit::internal
