/*
 * Turns the words of the command line into a DoorCommandLine, or into the text of the first
 * mistake met. One table names the options for both the parser and the usage text.
 * ParseCommandLine takes the words from left to right: AsOption decides whether a word is an
 * option and whether its value is attached, Apply checks the value and stores it, and words that
 * are no option become the node, the socket or the drop file. Options are not weighed against each
 * other here: -RAW together with -TELNET sets both flags.
 */
#include "session/command_line.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/base/ascii_case.h"
#include "platform/base/reset_registry.h"
#include "util/strings.h"

namespace doorkit::internal {

DoorCommandLine CommandLine;
// The constant is there to run the registration at start-up; a reset then puts the options back to
// their defaults. ParseCommandLine fills a result of its own and does not touch CommandLine.
[[maybe_unused]] const bool CommandLineResets = RegisterReset([] { CommandLine = {}; });

namespace {

// Selects the check in Apply. None, Help and Version take no value, and AsOption and
// ParseCommandLine both test for these three by name: another kind without a value has to be added
// in both, or the word after it would be swallowed as its value.
enum class ValueKind : uint8_t { None, Path, Name, Node, Descriptor, Address, Minutes, Utf8, Help, Version };

// Typed words match Name in any letter case, but Apply, FlagNamed and ParseCommandLine compare it
// exactly, so the names in the table stay in capitals.
struct OptionEntry {
  std::string_view Name;  // without its '-' or '/'
  ValueKind Value;
  std::string_view Placeholder;
  std::string_view Meaning;
};

// In the order the usage text lists them.
constexpr OptionEntry OptionTable[] = {
    {"D", ValueKind::Path, "path", "the drop file, or the directory that holds it"},
    {"N", ValueKind::Node, "node", "the node number (1-255)"},
    {"SOCKET", ValueKind::Descriptor, "n", "the caller's connection is inherited descriptor n (0-65535)"},
    {"HANDLE", ValueKind::Descriptor, "n", "the same as -SOCKET"},
    {"CONNECT", ValueKind::Address, "host:port", "connect to the host, which waits there for the door (a raw line)"},
    {"RAW", ValueKind::None, "", "the connection carries raw bytes, not telnet"},
    {"TELNET", ValueKind::None, "", "the door negotiates telnet on the connection itself"},
    {"L", ValueKind::None, "", "local: the sysop is the caller"},
    {"STANDALONE", ValueKind::None, "",
     "no BBS: each call a new caller (-NAME, else Guest) with -TIMELEFT minutes (60 unless given), a node of its own"},
    {"NAME", ValueKind::Name, "name", "the caller's name with -STANDALONE (at most 35 characters)"},
    {"TIMELEFT", ValueKind::Minutes, "minutes", "minutes the caller has left (1-1440)"},
    {"LOG", ValueKind::Path, "path", "the log file"},
    {"DATA", ValueKind::Path, "dir", "the directory the door keeps files shared by all nodes in (default: the door's own)"},
    {"UTF8", ValueKind::Utf8, "on|off|auto",
     "the caller's terminal in UTF-8: off (code page 437, the default), on, or auto (asked)"},
    {"?", ValueKind::Help, "", "this text"},
    {"V", ValueKind::Version, "", "the door's and the kit's versions"},
};

// An empty text does not count as a number, nor does one with a sign, such as "+5".
bool AllDigits(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == text.npos; }

// A word read as an option: which one, and the value written onto it.
struct OptionWord {
  const OptionEntry* Entry = nullptr;
  // A view into the word given to AsOption, so it must not outlive that word.
  std::string_view Attached;
  bool HasAttached = false;
};

// "-X", "-Xvalue", "--help"; with '/' only the whole name (or a number
// attached to a numeric option), because any other word that begins with
// '/' is an absolute path.
std::optional<OptionWord> AsOption(std::string_view word) {
  // Static, because OptionWord carries a pointer to the entry out of this function. In the table,
  // the long forms would get usage lines of their own.
  static constexpr OptionEntry HelpEntry{"-help", ValueKind::Help, "", ""};
  static constexpr OptionEntry VersionEntry{"-version", ValueKind::Version, "", ""};
  if (EqualsIgnoringCase(word, "--help")) return OptionWord{&HelpEntry, {}, false};
  if (EqualsIgnoringCase(word, "--version")) return OptionWord{&VersionEntry, {}, false};
  if (word.size() < 2 || (word[0] != '-' && word[0] != '/')) return std::nullopt;
  const bool slash = word[0] == '/';
  const std::string_view body = word.substr(1);
  // Whole names go first, so that "-DATA" looks for its value in the next word instead of counting
  // as DATA with an empty value attached. Past this loop an attached value is never empty.
  for (const OptionEntry& entry : OptionTable)
    if (EqualsIgnoringCase(body, entry.Name)) return OptionWord{&entry, {}, false};
  // A value written onto the name: the longest name that fits wins, so
  // "-LOGx" is LOG with "x", never L with "OGx".
  std::optional<OptionWord> best;
  for (const OptionEntry& entry : OptionTable) {
    if (entry.Value == ValueKind::None || entry.Value == ValueKind::Help || entry.Value == ValueKind::Version ||
        !StartsWithIgnoringCase(body, entry.Name))
      continue;
    const std::string_view rest = body.substr(entry.Name.size());
    // "/N3" passes as node 3. "/data/drop" fits both D and DATA, but those take paths, so the word
    // stays a path. "/UTF8on" is no option either, since its value is not a number.
    if (slash && (entry.Value == ValueKind::Path || entry.Value == ValueKind::Name || !AllDigits(rest))) continue;
    if (!best || entry.Name.size() > best->Entry->Name.size()) best = OptionWord{&entry, rest, true};
  }
  // Empty when nothing fits. ParseCommandLine then refuses a word that begins with '-' and tries
  // one that begins with '/' as the drop file.
  return best;
}

std::optional<uint32_t> Number(std::string_view text, uint32_t low, uint32_t high) {
  // Nine digits at most keep the value within 32 bits, so the result of from_chars needs no look.
  // Leading zeros count towards the nine: "007" gives 7, but a 7 padded to ten digits is refused.
  if (!AllDigits(text) || text.size() > 9) return std::nullopt;
  uint32_t n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  if (n < low || n > high) return std::nullopt;
  return n;
}

// Words come from the host's macros, a caller's name among them: quoted
// into a message for the sysop's terminal, none acts as a control code.
std::string Quoted(std::string_view word) { return "\"" + WithoutControlBytes(std::string(word)) + "\""; }

// "host:port", "[v6 address]:port"; the host is looked up only when the
// door connects.
std::optional<HostAddress> ParseHostAddress(std::string_view text) {
  // The last colon parts the host from the port, so the colons of a v6 address stay with the host:
  // "[::1]:2323" gives "::1" and 2323.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // A bracket still here was not one of an enclosing pair, as in "[::1:23"; "[]:23" fails because
  // nothing is left of the host.
  if (host.empty() || host.find_first_of(" \t[]") != std::string_view::npos) return std::nullopt;
  const std::optional<uint32_t> port = Number(text.substr(colon + 1), 1, 65535);
  if (!port) return std::nullopt;
  return HostAddress{std::string(host), static_cast<uint16_t>(*port)};
}

// Local is the answer for a name that none of the tests match, which is how L gets there. A
// further option of kind None needs its own test here, or it would switch on local mode.
bool& FlagNamed(std::string_view name, DoorCommandLine& out) {
  if (name == "RAW") return out.Raw;
  if (name == "TELNET") return out.Telnet;
  if (name == "STANDALONE") return out.Standalone;
  return out.Local;
}

// Stores a value; the error text when it is not one the option takes.
std::string Apply(const OptionEntry& entry, std::string_view word, std::string_view value, DoorCommandLine& out) {
  // For "-N300" this gives: bad value "300" for -N: a node number from 1 to 255.
  auto bad = [&](std::string_view wanted) {
    return "bad value " + Quoted(value) + " for " + std::string(word) + ": " + std::string(wanted);
  };
  switch (entry.Value) {
    case ValueKind::Path:
      // Only emptiness is checked, not whether the path exists. LOG is what remains once D and
      // DATA are ruled out, so a new path option has to be told apart here too.
      if (value.empty()) return bad("a path");
      (entry.Name == "D" ? out.DropPath : entry.Name == "DATA" ? out.DataPath : out.LogPath) = std::string(value);
      return {};
    case ValueKind::Name:
      // Shown on both screens and written to the result file: printable
      // characters only, as a host's own record would hold them.
      if (value.empty() || value.size() > 35 || WithoutControlBytes(std::string(value)) != value)
        return bad("a name of 1 to 35 printable characters");
      out.Name = std::string(value);
      return {};
    case ValueKind::Node:
      if (auto n = Number(value, 1, 255)) {
        out.Node = static_cast<uint16_t>(*n);
        return {};
      }
      return bad("a node number from 1 to 255");
    // SOCKET and HANDLE fill the same field, so the later of the two holds. A bare socket number
    // goes to AppendedSocket instead, which keeps the two origins apart.
    case ValueKind::Descriptor:
      if (auto n = Number(value, 0, 65535)) {
        out.Socket = static_cast<int>(*n);
        return {};
      }
      return bad("a descriptor number from 0 to 65535");
    case ValueKind::Address:
      if (auto address = ParseHostAddress(value)) {
        out.Connect = *address;
        return {};
      }
      return bad("host:port, the port from 1 to 65535");
    case ValueKind::Minutes:
      if (auto n = Number(value, 1, 1440)) {
        out.TimeLeft = static_cast<uint16_t>(*n);
        return {};
      }
      return bad("minutes from 1 to 1440");
    case ValueKind::Utf8:
      if (auto choice = ParseUtf8Choice(value)) {
        out.Utf8 = *choice;
        return {};
      }
      return bad("on, off or auto");
    // This kind and the two after it ignore the value and cannot fail, which is why
    // ParseCommandLine drops what Apply returns for them.
    case ValueKind::None:
      FlagNamed(entry.Name, out) = true;
      return {};
    case ValueKind::Help:
      out.Help = true;
      return {};
    case ValueKind::Version:
      out.Version = true;
      return {};
  }
  return {};
}

// Bare numbers are what hosts append to the sysop's command line: the node,
// then the caller's socket. An option says it more plainly and wins.
std::string TakeBareNumber(const std::string& word, int& numbersSeen, DoorCommandLine& out) {
  if (numbersSeen == 0) {
    const std::optional<uint32_t> node = Number(word, 1, 255);
    if (!node) return "bad node number " + Quoted(word) + ": a bare number is the node, from 1 to 255";
    // The number is checked and counted even when -N came first: in "-N3 5 7" node 3 stays, 5 is
    // passed over and 7 is still the socket. In "5 -N3" Apply overwrites the 5 afterwards.
    if (!out.Node) {
      out.Node = static_cast<uint16_t>(*node);
      out.NodeAppended = true;
    }
  } else if (numbersSeen == 1) {
    const std::optional<uint32_t> socket = Number(word, 0, 65535);
    if (!socket) return "bad socket number " + Quoted(word) + ": the second bare number is a descriptor from 0 to 65535";
    out.AppendedSocket = static_cast<int>(*socket);
  } else {
    return "a third bare number " + Quoted(word) + ": only the node and the socket may follow";
  }
  ++numbersSeen;
  return {};
}

}  // namespace

// The whole word has to match, in any letter case; otherwise the result is empty.
std::optional<Utf8Choice> ParseUtf8Choice(std::string_view word) {
  if (EqualsIgnoringCase(word, "on")) return Utf8Choice::On;
  if (EqualsIgnoringCase(word, "off")) return Utf8Choice::Off;
  if (EqualsIgnoringCase(word, "auto")) return Utf8Choice::Auto;
  return std::nullopt;
}

// An empty Error means success. The parse stops at the first mistake, and Options then keeps what
// the earlier words had set. The args must leave out the program's own path, which would be taken
// for the drop file. A value option given twice keeps its last value.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  DoorCommandLine& out = result.Options;
  bool dropGiven = false;
  int numbersSeen = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    std::optional<OptionWord> option = AsOption(word);
    if (!option) {
      // Without the test for an empty word, an empty argument would become an empty drop path.
      if (word.empty() || word[0] == '-') {
        result.Error = "unknown option " + Quoted(word);
        return result;
      }
      // Digits alone never name a drop file: one called "12" has to be given as "./12" or with -D.
      if (AllDigits(word)) {
        result.Error = TakeBareNumber(word, numbersSeen, out);
        if (!result.Error.empty()) return result;
        continue;
      }
      // Only a bare word is refused as a second one: "-D a b" fails, while in "a -D b" the option
      // replaces the path with b.
      if (dropGiven) {
        result.Error = "a second drop file " + Quoted(word);
        return result;
      }
      out.DropPath = word;
      dropGiven = true;
      continue;
    }
    const OptionEntry& entry = *option->Entry;
    const bool takesValue =
        entry.Value != ValueKind::None && entry.Value != ValueKind::Help && entry.Value != ValueKind::Version;
    if (!takesValue) {
      Apply(entry, word, {}, out);
      continue;
    }
    std::string_view value = option->Attached;
    std::string_view named = word;
    if (!option->HasAttached) {
      // The next word is the value, unless it is an option itself: then
      // the value was left out.
      if (i + 1 >= args.size() || AsOption(args[i + 1])) {
        // "-NAME -L" ends here. "-N -1" does not: -1 fits no option, so it goes on as the value
        // and Apply refuses it. The placeholder "n" would read badly in a sentence, hence "a
        // number".
        result.Error = Quoted(word) + " needs " + std::string(entry.Placeholder == "n" ? "a number" : entry.Placeholder) +
                       " after it";
        return result;
      }
      // Stepping i past the value keeps it from being parsed again as a word of its own.
      value = args[++i];
    } else {
      // The sign and the name as typed, without the value: an error about "-n300" speaks of "-n".
      named = std::string_view(word).substr(0, 1 + entry.Name.size());
    }
    std::string error = Apply(entry, named, value, out);
    if (!error.empty()) {
      result.Error = error;
      return result;
    }
    if (entry.Name == "D") dropGiven = true;
  }
  return result;
}

std::string CommandLineUsage(const std::string& program) {
  const size_t slash = program.rfind('/');
  // The directory part is cut off; an empty program gives "door".
  const std::string name = program.empty() ? "door" : program.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string text = "Usage: " + name + " [options] [drop file or its directory] [node [socket]]\n";
  for (const OptionEntry& entry : OptionTable) {
    // The table knows these two only as "?" and "V", so the long forms that AsOption matches by
    // itself are written out here.
    std::string left = entry.Value == ValueKind::Help      ? "--help, -?, /?"
                       : entry.Value == ValueKind::Version ? "--version, -V"
                                                           : "-" + std::string(entry.Name);
    if (!entry.Placeholder.empty()) left += " " + std::string(entry.Placeholder);
    // Pads the left part to 20 characters so the meanings line up; a longer one would still keep
    // one space. "-CONNECT host:port" has 18 characters and gets two.
    left.resize(std::max<size_t>(left.size() + 1, 20), ' ');
    text += "  " + left + std::string(entry.Meaning) +
            (entry.Value == ValueKind::Help || entry.Value == ValueKind::Version ? " (to standard output; exit code 0)" : "") +
            "\n";
  }
  // Fixed text, not drawn from the table: a change to the parsing rules, the environment names or
  // the exit codes has to be repeated here by hand.
  text +=
      "Options may start with - or /, in any letter case; a value follows as the next word or attached (-N3).\n"
      "A wrong option or value prints a message and this text to standard error; exit code 2.\n"
      "With no arguments the door reads the host's files as it always has. Bare numbers are the node and\n"
      "then the caller's socket, as hosts append them; the drop file may then be in node<N>/.\n"
      "A socket a BBS hands over is never offered telnet: the door answers what arrives (-TELNET offers).\n"
      "-UTF8 translates only the caller's line; auto asks an ANSI terminal where its cursor goes. An AVATAR\n"
      "session stays in code page 437: its codes carry binary bytes.\n"
      "Environment:\n"
      "  FOSSIL_COM<n>      the line of COM port n: a device path, or fd:N, with ,telnet for telnet\n"
      "  DOS_DRIVE_<X>      the directory that stands for drive X: in the host's paths (unset: the root)\n"
      "  RA                 the Remote Access system directory\n"
      "  COMSPEC            the sysop's shell for Alt-J\n"
      "  DOOR_UTF8          on, off or auto, as -UTF8 when it is not given\n"
      "  DOOR_CONSOLE       headless: no local console on the terminal\n"
      "  DOOR_MONITOR_DIR   where the node monitor's sockets are (else $XDG_RUNTIME_DIR/doorkit)\n"
      "Exit codes: 0 an orderly call; 1 a drop file that cannot be used; 2 a wrong option; 7 no host;\n"
      "8 the host's files unusable; 9 the caller's line not opened; others a run-time error's number.\n";
  return text;
}

}  // namespace doorkit::internal
