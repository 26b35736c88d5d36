#pragma once
// What a BBS package does to the bytes it carries between its caller and a
// door: each filter is one host's own transform, read from its code, and
// keeps its state between calls (a telnet command or a sequence may be
// split between two reads).
#include <functional>
#include <string>
#include <string_view>

using ByteFilter = std::function<std::string(std::string_view)>;

// The two directions of one host's pump.
struct HostPump {
  ByteFilter ToDoor;    // the caller's bytes on their way to the door
  ByteFilter ToCaller;  // the door's bytes on their way to the caller
};

ByteFilter Unchanged();
// first, then second.
ByteFilter Chained(ByteFilter first, ByteFilter second);

// A telnet server's reading of its caller (Synchronet's telnet_interpret,
// ENiGMA½'s telnet connection): commands and subnegotiations taken out,
// IAC IAC kept as one 0FFh.
ByteFilter TelnetCommandsRemoved();
// IAC doubled on the way to a telnet caller (Synchronet's rputs and
// telnet_expand, Magicka's pump).
ByteFilter IacDoubled();

// Synchronet 3.20's code page 437 to UTF-8 for a UTF-8 terminal (xtrn.cpp
// cp437_to_utf8, con_out.cpp rputs) with its own table
// (src/encode/cp437_unicode_tbl.c): BEL, BS, TAB, LF, FF, CR and ESC pass
// as they are, the other control characters become their PC glyphs, 96h
// becomes U+00F8 and FEh U+FFED.
ByteFilter SynchronetUtf8();

// ENiGMA½ (core/door.js doorDataHandler, core/client_term.js encode): the
// door's bytes decoded as code page 437 (iconv-lite), every LF made CR LF
// (a CR LF becomes CR CR LF), encoded for the caller: UTF-8 for an xterm,
// else code page 437 again.
ByteFilter EnigmaToCaller(bool utf8Caller);

// WWIV 5.7 (bbs/exec_unix.cpp, ReadWriteNonBinary), one byte at a time:
// 0FFh and the two bytes after it dropped, Ctrl-C dropped.
ByteFilter WwivToDoor();
// LF sent as CR LF.
ByteFilter WwivToCaller();

// Magicka (src/doors.c, runexternal, not raw): LF and NUL dropped, then its
// own telnet reading (IAC IAC is 0FFh; WILL, WONT, DO, DONT and their
// option, SB up to SE and any other command dropped).
ByteFilter MagickaToDoor();

// A code page 437 text as a UTF-8 terminal shows it (the standard table,
// control characters as they are): what a UTF-8 caller types and sees.
std::string Cp437AsUtf8(std::string_view cp437);
// The other way, for feeding what a UTF-8 caller received to an oracle that
// reads code page 437; a character the code page has not becomes '?'.
std::string Utf8AsCp437(std::string_view utf8);
