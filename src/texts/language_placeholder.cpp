// Stands in until the real file is written; delete it then.
#include "texts/language.h"

// Answers text requests from a few built-in English messages, with no language file behind them:
// loading and closing do nothing, and opening reports failure.
LanguageState Language;
void LoadLanguage() {}
bool OpenLanguage(uint8_t) { return false; }
void CloseLanguage() {}
void ResetLanguage() { Language = LanguageState{}; }
std::string DefaultLangText(uint16_t n) {
  switch (n) {
    case 40: return "minutes";
    case 64: return "Sorry, daily time limit exceeded -- call back tomorrow.";
    case 65: return "WARNING -- Time remaining:";
    case 66: return "* User Inactivity Timeout, Disconnecting *";
    case 67: return "You are about to be disconnected for inactivity!";
    // An unlisted number gives the empty text, not an error.
    default: return "";
  }
}
std::string LangText(uint16_t n) { return DefaultLangText(n); }
