// ANSI screens shown to an ANSI caller: the bytes the caller receives, fed
// into libvterm as the caller's terminal, must give the same characters and
// colours as the door's own local screen. Needs the FOSSIL layer's
// SendString to reach the fake line.
#include <vterm.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "session/session.h"
#include "term/terminal.h"
#include "term/term_test.h"

namespace {

const std::filesystem::path CorpusDir = std::filesystem::path(DOOR_SOURCE_DIR) / "tests/term/ansi";

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// What an ANSI.SYS-style BBS terminal does, in the terms libvterm knows:
// code page 437 as UTF-8, save and restore of the cursor as ESC 7 / ESC 8,
// and a clear that also homes the cursor.
std::string ForVterm(std::string sent) {
  ReplaceAll(sent, "\033[s", "\0337");
  ReplaceAll(sent, "\033[u", "\0338");
  ReplaceAll(sent, "\033[2J", "\033[2J\033[H");
  std::string out;
  for (unsigned char c : sent) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : Cp437ToUtf8(c);
  return out;
}

class Vterm {
 public:
  Vterm() : vt_(vterm_new(ScreenRows, ScreenCols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
  }
  ~Vterm() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // The cell as a PC screen would hold it.
  Cell At(int col0, int row0) {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row0, col0}, &c);
    const uint8_t fg = Pc(c.fg, 7, c.attrs.bold);
    const uint8_t bg = Pc(c.bg, 0, false) & 0x07;
    const char32_t ch = c.chars[0] == 0 ? U' ' : c.chars[0];
    uint8_t pc = '?';
    for (int b = 0; b < 256; ++b)
      if (Cp437ToUnicode(static_cast<uint8_t>(b)) == ch && (b >= 0x20 || b == 0)) pc = static_cast<uint8_t>(b);
    if (ch == U' ') pc = ' ';
    return Cell{pc, static_cast<uint8_t>(fg | (bg << 4) | (c.attrs.blink ? 0x80 : 0))};
  }

 private:
  static uint8_t Pc(const VTermColor& col, uint8_t dflt, bool bold) {
    uint8_t pc = dflt;
    if (!(VTERM_COLOR_IS_DEFAULT_FG(&col) || VTERM_COLOR_IS_DEFAULT_BG(&col)) && VTERM_COLOR_IS_INDEXED(&col))
      pc = static_cast<uint8_t>(ColourMap[col.indexed.idx & 7] | (col.indexed.idx & 8));
    if (bold) pc |= 8;
    return pc;
  }
  VTerm* vt_;
  VTermScreen* screen_;
};

class AnsiOracle : public KitTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AnsiOracle, CallerSeesWhatTheSysopSees) {
  const std::string art = ReadBytes(CorpusDir / GetParam());
  ASSERT_FALSE(art.empty());
  StartRemoteSession(true, false);
  // As a display file goes out: 128 bytes a write.
  for (size_t at = 0; at < art.size(); at += 128) Write(art.substr(at, 128));
  const std::string sent = line.TakeSent();
  ASSERT_FALSE(sent.empty()) << "nothing reached the line";
  Vterm caller;
  caller.Feed(ForVterm(sent));
  int differences = 0;
  std::ostringstream report;
  for (int y = 0; y < ScreenRows; ++y)
    for (int x = 0; x < ScreenCols; ++x) {
      const Cell local = ScreenCell(x, y);
      const Cell remote = caller.At(x, y);
      // A blank shows only its background; its foreground is invisible.
      const bool same = local.Ch == ' ' && remote.Ch == ' ' ? (local.Attr & 0xF0) == (remote.Attr & 0xF0) : local == remote;
      if (!same && ++differences <= 10)
        report << "(" << x + 1 << "," << y + 1 << ") local '" << local.Ch << "' " << std::hex << int(local.Attr)
               << " caller '" << remote.Ch << "' " << int(remote.Attr) << std::dec << "\n";
    }
  EXPECT_EQ(differences, 0) << report.str();
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(CorpusDir))
    if (e.path().extension() == ".ans") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnsiOracle, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

}  // namespace
