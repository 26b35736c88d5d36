#include "support/host_pump.h"

#include <cstdint>
#include <memory>

namespace {

constexpr unsigned char Iac = 0xFF, Sb = 250, Se = 240, Will = 251, Dont = 254;

// Code page 437 80h-FFh as Unicode, the table iconv and the terminals use.
constexpr char32_t HighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Synchronet's glyphs for the control range; 0 where it sends the byte as
// it is (NUL, BEL, BS, TAB, LF, FF, CR, ESC).
constexpr char32_t SynchronetLowHalf[32] = {0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0,
                                            0,      0,      0,      0x2642, 0,      0,      0x266B, 0x263C,
                                            0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                            0x2191, 0x2193, 0x2192, 0,      0x221F, 0x2194, 0x25B2, 0x25BC};

void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t SynchronetCodePoint(unsigned char c) {
  if (c < 0x20) return SynchronetLowHalf[c];
  if (c < 0x80) return 0;
  if (c == 0x96) return 0x00F8;
  if (c == 0xFE) return 0xFFED;
  return HighHalf[c - 0x80];
}

// A filter whose state lives as long as the filter: each call maps one
// byte at a time.
template <class State, class Step>
ByteFilter PerByte(Step step) {
  auto state = std::make_shared<State>();
  return [state, step](std::string_view in) {
    std::string out;
    for (unsigned char c : in) step(*state, c, out);
    return out;
  };
}

}  // namespace

ByteFilter Unchanged() {
  return [](std::string_view in) { return std::string(in); };
}

ByteFilter Chained(ByteFilter first, ByteFilter second) {
  return [first, second](std::string_view in) { return second(first(in)); };
}

ByteFilter TelnetCommandsRemoved() {
  enum class At { Data, Command, Option, Sub, SubIac };
  return PerByte<At>([](At& at, unsigned char c, std::string& out) {
    switch (at) {
      case At::Data:
        if (c == Iac) {
          at = At::Command;
        } else {
          out += static_cast<char>(c);
        }
        break;
      case At::Command:
        if (c == Iac) {
          out += static_cast<char>(c);
          at = At::Data;
        } else if (c >= Will && c <= Dont) {
          at = At::Option;
        } else {
          at = c == Sb ? At::Sub : At::Data;
        }
        break;
      case At::Option:
        at = At::Data;
        break;
      case At::Sub:
        if (c == Iac) at = At::SubIac;
        break;
      case At::SubIac:
        at = c == Se ? At::Data : At::Sub;
        break;
    }
  });
}

ByteFilter IacDoubled() {
  return [](std::string_view in) {
    std::string out;
    for (char c : in) {
      out += c;
      if (static_cast<unsigned char>(c) == Iac) out += c;
    }
    return out;
  };
}

ByteFilter SynchronetUtf8() {
  return [](std::string_view in) {
    std::string out;
    for (unsigned char c : in) {
      const char32_t u = SynchronetCodePoint(c);
      if (u == 0) {
        out += static_cast<char>(c);
      } else {
        PutUtf8(out, u);
      }
    }
    return out;
  };
}

ByteFilter EnigmaToCaller(bool utf8Caller) {
  return [utf8Caller](std::string_view in) {
    std::string expanded;
    for (char c : in) {
      if (c == '\n') expanded += '\r';
      expanded += c;
    }
    return utf8Caller ? Cp437AsUtf8(expanded) : expanded;
  };
}

ByteFilter WwivToDoor() {
  // How many bytes after an 0FFh are still to be skipped.
  return PerByte<int>([](int& skip, unsigned char c, std::string& out) {
    if (skip > 0) {
      --skip;
    } else if (c == Iac) {
      skip = 2;
    } else if (c != 3) {
      out += static_cast<char>(c);
    }
  });
}

ByteFilter WwivToCaller() {
  return [](std::string_view in) {
    std::string out;
    for (char c : in) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
}

ByteFilter MagickaToDoor() {
  // Magicka's gotiac: 0 data, 1 after IAC, 2 the option of WILL..DONT, 3
  // inside SB until SE. An IAC is looked at before the state, as its loop does.
  return PerByte<int>([](int& gotiac, unsigned char c, std::string& out) {
    if (c == '\n' || c == '\0') return;
    if (c == Iac) {
      if (gotiac == 1) {
        out += static_cast<char>(c);
        gotiac = 0;
      } else {
        gotiac = 1;
      }
    } else if (gotiac == 1) {
      gotiac = (c >= Will && c <= Dont) ? 2 : c == Sb ? 3 : 0;
    } else if (gotiac == 2) {
      gotiac = 0;
    } else if (gotiac == 3) {
      if (c == Se) gotiac = 0;
    } else {
      out += static_cast<char>(c);
    }
  });
}

std::string Cp437AsUtf8(std::string_view cp437) {
  std::string out;
  for (unsigned char c : cp437) PutUtf8(out, c < 0x80 ? c : HighHalf[c - 0x80]);
  return out;
}

std::string Utf8AsCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length == 1 || i + length > utf8.size()) {
      out += b < 0x80 ? static_cast<char>(b) : '?';
      ++i;
      continue;
    }
    char32_t c = b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    char found = '?';
    for (int k = 0; k < 128; ++k)
      if (HighHalf[k] == c) found = static_cast<char>(0x80 + k);
    out += found;
    i += length;
  }
  return out;
}
