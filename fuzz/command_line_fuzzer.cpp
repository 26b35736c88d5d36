// Any words as the door's command line, which hosts fill from their own
// macros and append to. The parser gives an error, or options whose
// numbers are in range and whose values are what the options take; it
// keeps no state between calls. It keeps the promises its header and the
// usage text make to the sysops who type it: the letter case of an
// option's name does not matter, "/X" is "-X", and a value may follow as
// the next word or be written onto the name ("-D x" is "-Dx"), to the same
// options or to an error alike.
//
// Input: the words, split at line ends and NULs.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "fuzz_kit.h"
#include "session/command_line.h"

namespace {

struct OptionName {
  std::string_view Name;
  bool TakesValue;
};
// The options the usage text lists.
constexpr OptionName Names[] = {
    {"D", true},   {"N", true},      {"SOCKET", true}, {"HANDLE", true},   {"CONNECT", true}, {"RAW", false},
    {"TELNET", false}, {"L", false}, {"TIMELEFT", true}, {"LOG", true}, {"UTF8", true},    {"?", false},
    {"STANDALONE", false}, {"NAME", true}, {"V", false},
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\0') continue;
    words.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The option a word names whole ("-d", "/SOCKET"), if it names one.
const OptionName* WholeName(const std::string& word) {
  if (word.size() < 2 || (word[0] != '-' && word[0] != '/')) return nullptr;
  for (const OptionName& o : Names)
    if (SameLetters(std::string_view(word).substr(1), o.Name)) return &o;
  return nullptr;
}

bool SpellsALongerName(const OptionName& o, const std::string& joined) {
  for (const OptionName& n : Names)
    if (n.Name.size() > o.Name.size() && joined.size() > n.Name.size() &&
        SameLetters(std::string_view(joined).substr(1, n.Name.size()), n.Name))
      return true;
  return false;
}

bool SameOptions(const DoorCommandLine& a, const DoorCommandLine& b) {
  return a.DropPath == b.DropPath && a.Node == b.Node && a.NodeAppended == b.NodeAppended && a.Socket == b.Socket &&
         a.AppendedSocket == b.AppendedSocket && a.Connect == b.Connect && a.Raw == b.Raw && a.Telnet == b.Telnet &&
         a.Local == b.Local && a.TimeLeft == b.TimeLeft && a.LogPath == b.LogPath && a.Help == b.Help &&
         a.Utf8 == b.Utf8 && a.Version == b.Version && a.Standalone == b.Standalone && a.Name == b.Name;
}

// The same line, said another way: the same options, or an error again
// (whose text may name the word as it was written).
void CheckSame(const CommandLineResult& a, const std::vector<std::string>& words, const char* what) {
  const CommandLineResult b = ParseCommandLine(words);
  fuzz::Check(a.Error.empty() == b.Error.empty(), what);
  if (a.Error.empty()) fuzz::Check(SameOptions(a.Options, b.Options), what);
}

void CheckOptions(const DoorCommandLine& o) {
  fuzz::Check(!o.Node || (*o.Node >= 1 && *o.Node <= 255), "node in 1..255");
  fuzz::Check(!o.NodeAppended || o.Node, "an appended node is a node");
  fuzz::Check(!o.Socket || (*o.Socket >= 0 && *o.Socket <= 65535), "socket in 0..65535");
  fuzz::Check(!o.AppendedSocket || (*o.AppendedSocket >= 0 && *o.AppendedSocket <= 65535),
              "appended socket in 0..65535");
  if (o.Connect) {
    fuzz::Check(!o.Connect->Host.empty() && o.Connect->Port >= 1, "a host and a port to connect to");
    fuzz::Check(o.Connect->Host.find_first_of(" \t[]") == std::string::npos, "a host name with blanks or brackets");
  }
  fuzz::Check(!o.TimeLeft || (*o.TimeLeft >= 1 && *o.TimeLeft <= 1440), "minutes left in 1..1440");
  fuzz::Check(!o.Utf8 || *o.Utf8 == Utf8Choice::Off || *o.Utf8 == Utf8Choice::On || *o.Utf8 == Utf8Choice::Auto,
              "a UTF-8 choice of the three");
  fuzz::Check(o.Name.size() <= 35, "a name of at most 35 characters");
  for (char c : o.Name) fuzz::Check(static_cast<unsigned char>(c) >= 0x20 && c != '\x7F', "a control byte in a name");
}

void CheckUsageListsTheNames() {
  const std::string usage = CommandLineUsage("door");
  for (const OptionName& o : Names)
    fuzz::Check(usage.find("-" + std::string(o.Name)) != std::string::npos, "an option the usage does not list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool usage = (CheckUsageListsTheNames(), true);
  (void)usage;
  const std::vector<std::string> words = Words(std::string(reinterpret_cast<const char*>(data), size));
  CommandLineResult result;
  try {
    result = ParseCommandLine(words);
    CheckSame(result, words, "the same words parsed again, another result");
    if (result.Error.empty()) CheckOptions(result.Options);

    // Names in the other letter case, and with the other mark.
    std::vector<std::string> cased = words, marked = words;
    for (size_t i = 0; i < words.size(); ++i) {
      if (!WholeName(words[i])) continue;
      for (char& c : cased[i])
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                        : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      marked[i][0] = words[i][0] == '-' ? '/' : '-';
    }
    CheckSame(result, cased, "an option's letter case changed the result");
    CheckSame(result, marked, "an option's '-' or '/' changed the result");

    // Each value that follows its option as a word, written onto it.
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      const OptionName* o = WholeName(words[i]);
      const std::string& value = words[i + 1];
      if (!o || !o->TakesValue || words[i][0] != '-' || value.empty() || value[0] == '-' || value[0] == '/') continue;
      // Written onto "-N", a value starting "AME" spells -NAME: the longer
      // name wins, as the usage promises, and is another option.
      if (SpellsALongerName(*o, words[i] + value)) continue;
      std::vector<std::string> joined(words.begin(), words.begin() + static_cast<long>(i));
      joined.push_back(words[i] + value);
      joined.insert(joined.end(), words.begin() + static_cast<long>(i) + 2, words.end());
      CheckSame(result, joined, "a value written onto its option, another result");
    }
  } catch (...) {
    fuzz::Broken("an exception escaped the command line");
  }
  return 0;
}
