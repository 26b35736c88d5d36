// The "*" code table.
#include "supervise/command_codes.h"

#include <array>

#include "platform/dos/dos_files.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// Upper limit on the text one code may insert; ExpandCodes cuts longer text, such as a long
// COMSPEC path, to this length.
constexpr size_t MaxReplacement = 40;

std::string CallerName() { return GetString(ExitImage(), Xi::UserName, 35); }

std::string FirstName() {
  const std::string name = CallerName();
  const size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(0, blank);
}

// Everything after the first blank, so "Anna Maria Berg" gives "Maria Berg" here and "Anna" in
// FirstName. A name without a blank comes back whole from both.
std::string LastName() {
  const std::string name = CallerName();
  const size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(blank + 1);
}

std::string Nothing() { return ""; }
std::string Baud() { return IntToStr(GetWord(ExitImage(), Xi::Baud)); }
std::string Comspec() { return DosGetEnv("COMSPEC"); }
std::string Graphics() { return Session.AnsiMode ? "1" : "0"; }
std::string Node() { return IntToStr(Session.NodeNumber); }
std::string Port() { return IntToStr(Session.ComPort); }
std::string Record() { return IntToStr(GetInteger(ExitImage(), Xi::UserRecord)); }
std::string TimeLeft() { return IntToStr(GetWord(ExitImage(), Xi::TimeLeft)); }

enum class Effect { None, KeepPort, ClearChat };

struct Code {
  char Letter;
  std::string (*Replacement)();
  bool CallerData;  // never expanded in the program's word
  Effect Option;
};

// Letters must be upper case, because FindCode raises the typed letter before comparing. Nothing
// also marks a code as option-only for OnlyOptionCodes, so a code that inserts text needs a
// function of its own.
constexpr std::array<Code, 17> Codes = {{
    {'B', Baud, true, Effect::None},
    {'C', Comspec, false, Effect::None},
    {'F', FirstName, true, Effect::None},
    {'G', Graphics, true, Effect::None},
    {'L', LastName, true, Effect::None},
    {'N', Node, false, Effect::None},
    {'P', Port, false, Effect::None},
    {'R', Record, true, Effect::None},
    {'T', TimeLeft, true, Effect::None},
    {'H', Nothing, false, Effect::KeepPort},
    {'#', Nothing, false, Effect::ClearChat},
    {'M', Nothing, false, Effect::None},
    {'!', Nothing, false, Effect::None},
    {'0', Nothing, false, Effect::None},
    {'1', Nothing, false, Effect::None},
    {'A', Nothing, false, Effect::None},
    {'D', Nothing, false, Effect::None},
}};

const Code* FindCode(char c) {
  const char letter = UpCaseChar(c);
  for (const Code& code : Codes)
    if (code.Letter == letter) return &code;
  return nullptr;
}

}  // namespace

// Replaces codes from left to right and records options on the way: with port 1 and node 12,
// "*P*N" becomes "1*N" and then "112".
std::string ExpandCodes(const std::string& word, bool programWord, CommandOptions& options) {
  std::string out = word;
  size_t i = 0;
  // Inserted text is never scanned again: the scan goes on after it.
  while (i + 1 < out.size()) {
    const Code* code = out[i] == '*' ? FindCode(out[i + 1]) : nullptr;
    // An unknown code, or caller data in the program's word, stays as typed. Only one character is
    // skipped, so in "**N" the second asterisk still starts a code.
    if (!code || (programWord && code->CallerData)) {
      ++i;
      continue;
    }
    if (code->Option == Effect::KeepPort) options.KeepPort = true;
    if (code->Option == Effect::ClearChat) options.KeepChat = false;
    const std::string text = Cut(code->Replacement(), MaxReplacement);
    out.replace(i, 2, text);
    // An empty replacement leaves i where it is, on the text that followed the code.
    i += text.size();
  }
  return Cut(out);
}

// Tells option codes by their Replacement being Nothing: "*#*M" passes, "*H*N" fails because *N
// inserts text. The options themselves are set only by ExpandCodes.
bool OnlyOptionCodes(const std::string& word) {
  if (word.empty() || word.size() % 2 != 0) return false;
  for (size_t i = 0; i < word.size(); i += 2) {
    const Code* code = word[i] == '*' ? FindCode(word[i + 1]) : nullptr;
    if (!code || code->Replacement != Nothing) return false;
  }
  return true;
}

}  // namespace doorkit::internal
