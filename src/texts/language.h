#pragma once
// Numbered texts from the host's language file for the caller's language,
// with built-in English defaults; which file is chosen at the start of a
// call is language_load.h.
#include <cstdint>
#include <string>

#include "platform/dos/dos_files.h"

namespace doorkit::internal {

constexpr size_t LanguageRecordSize = 466;

// The numbers of the texts the kit shows, named for what the English
// default says. Some are the first of a run indexed by a value.
namespace LangId {
constexpr uint16_t Suspended = 37;             // "Sorry, but your access ... suspended by the sysop."
constexpr uint16_t Minutes = 40;               // "minutes"
constexpr uint16_t DailyLimitExceeded = 64;    // "Sorry, daily time limit exceeded -- call back tomorrow."
constexpr uint16_t TimeRemaining = 65;         // "WARNING -- Time remaining:"
constexpr uint16_t InactivityDisconnect = 66;  // "* User Inactivity Timeout, Disconnecting *"
constexpr uint16_t InactivityWarning = 67;     // "You are about to be disconnected for inactivity!"
constexpr uint16_t ContinuePrompt = 68;        // "YN= Continue? [Yes/no/=]": the page prompt
constexpr uint16_t ChatStart = 69;             // "Sysop breaking in for a chat:"
constexpr uint16_t ChatEnd = 71;               // "Sysop chat mode ended"
constexpr uint16_t ShellStart = 72;            // shown before the sysop's DOS shell
constexpr uint16_t ShellEnd = 73;              // shown after it
constexpr uint16_t On = 117;                   // "ON "
constexpr uint16_t Off = 118;                  // "OFF"
constexpr uint16_t Sunday = 251;               // the day names, Sunday to Saturday
constexpr uint16_t January = 384;              // the month abbreviations, "Jan" to "Dec"
constexpr uint16_t MacroStarts = 473;          // shown before a sysop macro runs; no default
constexpr uint16_t FirstDateFormat = 477;      // "DD-MM-YY", the name of date format 1
constexpr uint16_t Nobody = 489;               // "Nobody": no forward-to name
constexpr uint16_t SexUnknown = 651;           // "Unknown", then "Male", "Female"

// Texts of a run: day 0 is Sunday, month 1 January, date format 1-4, the
// sex byte 0 unknown, 1 male, 2 female.
constexpr uint16_t DayName(int dayOfWeek) { return static_cast<uint16_t>(Sunday + dayOfWeek); }
constexpr uint16_t MonthName(int month) { return static_cast<uint16_t>(January + month - 1); }
constexpr uint16_t DateFormatName(int format) { return static_cast<uint16_t>(FirstDateFormat + format - 1); }
constexpr uint16_t SexName(int sex) { return static_cast<uint16_t>(SexUnknown + sex); }
}  // namespace LangId

struct LanguageState {
  std::string Name;        // string[20] at 0
  std::string RalPath;     // string[60] at 22
  std::string DisplayDir;  // string[60] at 144
  DosFile File;
  uint16_t Count = 0;      // N; 0 when no file is open
};
extern LanguageState Language;

std::string LangText(uint16_t n);
void CloseLanguage();
// The built-in default of text n, or the empty text.
std::string DefaultLangText(uint16_t n);
// A stored text as LangText gives it: trailing 0 and 255 removed and, for a
// non-zero attribute, the colour code put in front, or after the first
// blank when the text holds a 255 (a prompt whose key letters lead).
std::string ShapeLangText(const std::string& stored, uint8_t attr);
// The .RAL file used when neither the caller's language nor language 1 can be.
constexpr const char* DefaultRalFile = "ENGLISH.RAL";
void ResetLanguage();

}  // namespace doorkit::internal
