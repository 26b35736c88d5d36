#pragma once
// Two 80 x 25 screens compared the way a person looking at them would: a
// blank shows its background and blink only, every other cell its character
// and its whole attribute.
#include <array>
#include <string>

#include "platform/pc/screen.h"

using ScreenCells = std::array<Cell, ScreenCols * ScreenRows>;

class CallerScreen;
ScreenCells CellsOf(const CallerScreen& screen);

// The first differences, one a line ("(x,y) local 'c' attr caller 'c'
// attr", in hexadecimal), and their count; empty when the screens agree.
std::string ScreenDifferences(const ScreenCells& local, const ScreenCells& caller);
