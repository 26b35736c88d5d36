#pragma once
// The local halves of AVATAR and ANSI: AvatarFilter carries out AVATAR
// commands on the local screen and passes them to the caller whole;
// LocalWrite shows every character that reaches the local screen and
// interprets ANSI sequences. Both act on the cell screen; neither touches a
// descriptor.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace doorkit::internal {

struct EmulationState {
  std::string AvatarBuffer;  // at most 255 characters
  bool InSequence = false;
  uint8_t ParamIndex = 0;
  std::array<uint8_t, 100> Params{};
  uint8_t SavedX = 0, SavedY = 0;
  // Bytes still to swallow of a repeat-pattern command too long for the
  // buffer.
  uint16_t AvatarSkip = 0;
};
extern EmulationState Emulation;

std::string AvatarFilter(uint8_t c);
void LocalWrite(uint8_t c);
// LocalWrite for each of n characters; the text between escape sequences
// goes to the screen a run at a time.
void LocalWriteText(const uint8_t* d, size_t n);

// Cell operations the two interpreters share. Positions are the cursor's
// column and row taken as screen positions; everything is cut at the screen
// and at the status rows.
uint8_t EmulationBottomRow();  // 23 while a status page is shown, else 25
void ShowChar(uint8_t c);      // one character at the cursor, insert mode honoured
// ShowChar for each of n characters, none of them 7, 8, 10 or 13.
void ShowPlainText(const uint8_t* d, size_t n);
void FillArea(uint8_t attr, uint8_t ch, uint8_t rows, uint8_t cols);
void ScrollArea(bool up, uint8_t n, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
void DeleteCharAtCursor();

}  // namespace doorkit::internal
