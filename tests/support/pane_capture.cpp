/*
 * Turns an escaped terminal capture into PC screen cells that can be compared with a real screen.
 * ParseEscapedCapture walks the bytes once with a pen holding the current colours and stamps it on
 * each character; PcCellsOf then maps glyphs to code page 437 and colours to attribute bytes.
 * Default colours stay -1 between the two, so only the second step decides how they look.
 */
#include "support/pane_capture.h"

#include <cstdlib>

#include "platform/pc/cp437.h"

std::vector<PaneRow> ParseEscapedCapture(const std::string& text) {
  // One row exists from the start, so a text that ends in a newline yields an empty last row.
  std::vector<PaneRow> rows(1);
  // The pen outlives a newline: a colour set on one row holds on the next until a sequence changes
  // it.
  PaneCell pen;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      // Only m changes the pen; sequences ending in another of these letters are skipped whole.
      // One cut off by the end of the text stops the parse with the rows read so far.
      size_t end = text.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') {
        std::vector<int> params;
        std::string body = text.substr(i + 2, end - i - 2);
        size_t start = 0;
        // The <= lets an empty body give one parameter, 0, so ESC [ m resets the pen; likewise
        // "31;" gives 31 and 0.
        while (start <= body.size()) {
          size_t semi = body.find(';', start);
          if (semi == std::string::npos) semi = body.size();
          params.push_back(body.empty() ? 0 : std::atoi(body.substr(start, semi - start).c_str()));
          start = semi + 1;
        }
        for (size_t p = 0; p < params.size(); ++p) {
          const int v = params[p];
          if (v == 0) {
            pen = PaneCell{};
          } else if (v == 5) {
            pen.Blink = true;
          } else if (v == 25) {
            pen.Blink = false;
          } else if (v >= 30 && v <= 37) {
            pen.Fg = v - 30;
          } else if (v >= 90 && v <= 97) {
            pen.Fg = v - 90 + 8;
          } else if (v >= 40 && v <= 47) {
            pen.Bg = v - 40;
          } else if (v >= 100 && v <= 107) {
            pen.Bg = v - 100 + 8;
          } else if (v == 39) {
            pen.Fg = -1;
          } else if (v == 49) {
            pen.Bg = -1;
          } else if ((v == 38 || v == 48) && p + 2 < params.size() && params[p + 1] == 5) {
            (v == 38 ? pen.Fg : pen.Bg) = params[p + 2];
            // The 5 and the colour index are used up here, or the loop would read them as codes of
            // their own.
            p += 2;
          }
        }
      }
      i = end + 1;
      continue;
    }
    // One UTF-8 character.
    char32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      len = 2;
    }
    // Each further byte adds six bits: C3h BCh gives 3, then 3 << 6 | 3Ch = FCh.
    for (size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    PaneCell cell = pen;
    cell.Glyph = cp;
    rows.back().push_back(cell);
    i += len;
  }
  return rows;
}

namespace {
// ANSI colour order (red is 1) to the PC's (blue is 1); intensity stays.
int PcColour(int ansi, int otherwise) {
  if (ansi < 0 || ansi > 15) return otherwise;
  // Bits 0 and 2 change places, the others stay: red 1 becomes 4, bright blue 12 becomes 9.
  return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2) | (ansi & 8);
}
}  // namespace

ScreenCells PcCellsOf(const std::vector<PaneRow>& rows) {
  ScreenCells cells;
  cells.fill(Cell{' ', 7});
  for (size_t y = 0; y < rows.size() && y < static_cast<size_t>(ScreenRows); ++y) {
    for (size_t x = 0; x < rows[y].size() && x < static_cast<size_t>(ScreenCols); ++x) {
      const PaneCell& p = rows[y][x];
      const int ch = UnicodeToCp437(p.Glyph);
      const int attr = PcColour(p.Fg, 7) | (PcColour(p.Bg, 0) << 4) | (p.Blink ? 0x80 : 0);
      cells[y * ScreenCols + x] = Cell{static_cast<uint8_t>(ch < 0 ? '?' : ch), static_cast<uint8_t>(attr)};
    }
  }
  return cells;
}
