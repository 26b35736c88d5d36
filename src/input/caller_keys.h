#pragma once
// Which family of terminal the caller's keys come from, for the one key the
// two families send alike and mean differently. Code page 437 BBS terminals
// (SyncTERM, NetRunner, qodem) send Ctrl-H for Backspace and DEL for Delete;
// xterm, PuTTY, tmux and the desktop terminals send DEL for Backspace and
// VT220 sequences for the editing keys. A terminal shows which it is by
// what else it sends and by how it answers the start-up question.
#include <cstdint>

namespace doorkit::internal {

enum class KeyFamily : uint8_t { Unknown, BbsTerminal, Xterm };

// How much a sign says, least first. Ctrl-H is also Ctrl-Backspace on some
// desktop terminals, and a terminal that draws code page 437 may still be
// an xterm behind a converter; an editing key's sequence is the terminal's
// own.
enum class KeyEvidence : uint8_t { None, CtrlH, ProbeAnswer, EditingKey };

struct KeyFamilySign {
  KeyFamily Family = KeyFamily::Unknown;
  KeyEvidence By = KeyEvidence::None;
  bool operator==(const KeyFamilySign&) const = default;
};

// What is known after one more sign: the sign when it says as much as what
// was known or more, what was known otherwise. A sign of no family or of no
// evidence changes nothing.
KeyFamilySign WeighKeyFamilySign(KeyFamilySign known, KeyFamilySign sign);

// Whether the caller's DEL is the Delete key: on a BBS terminal. On an
// xterm, and on a terminal that has not shown itself (most telnet clients
// send DEL for Backspace), it rubs out to the left.
bool DelMeansDelete(KeyFamily family);

struct CallerKeyFamilyState {
  KeyFamilySign Known;
};
extern CallerKeyFamilyState CallerKeyFamily;

// A sign seen outside the caller's keys (the answer to the start-up
// question), weighed into what is known of the caller's terminal.
void NoteKeyFamilySign(KeyFamilySign sign);

}  // namespace doorkit::internal
