// Placeholders until the text files are written.
#include "texts/dates.h"
#include "texts/display_file.h"
#include "texts/language.h"
#include "texts/paging.h"

LanguageState Language;
DisplayState Display;
void LoadLanguage() {}
bool OpenLanguage(uint8_t) { return false; }
// DefaultLangText ignores the number it is handed, so this gives an empty text whatever language
// was asked for.
std::string LangText(uint16_t n) { return DefaultLangText(n); }
void CloseLanguage() {}
std::string DefaultLangText(uint16_t) { return ""; }
// Only Language goes back to its defaults; hot keys stored by SetHotKeys live in Display and
// survive.
void ResetLanguage() { Language = LanguageState{}; }
uint8_t DisplayFile(const std::string&, const std::string&, uint8_t) { return DisplayResult::NotFound; }
void SetHotKeys(const std::string& k) { Display.HotKeys = k; }
bool HotKeyPressed() { return false; }
char WaitHotKey() { return 0; }
// Nine characters, two of them trailing blanks, whatever the date or format.
std::string FormatDate(const std::string&, uint8_t) { return "Invalid  "; }
std::string FlagStr(uint8_t) { return "--------"; }
uint8_t ReadPageStat() { return 1; }
void WritePageStat(uint8_t) {}
bool PagingAllowed() { return false; }
