#pragma once
// Saving a rectangle of the local screen and putting it back. Only the
// sysop's screen is touched; nothing is sent to the caller.
#include <cstdint>
#include <memory>
#include <vector>

namespace doorkit::internal {

// Offset 0 left, 1 top, 2 cursor column, 3 cursor row, 4 width, 5 height,
// 6 RemoteAttr, 7 StatusPage, then the rows, two bytes a cell.
using ScreenBlock = std::unique_ptr<std::vector<uint8_t>>;

void SaveScreen(ScreenBlock& block, uint8_t x, uint8_t y, uint8_t w, uint8_t h);
void RestoreScreen(ScreenBlock& block);

}  // namespace doorkit::internal
