// Stands in until the real file is written; delete it then.
#include "texts/language.h"

LanguageState Language;
void LoadLanguage() {}
bool OpenLanguage(uint8_t) { return false; }
void CloseLanguage() {}
void ResetLanguage() { Language = LanguageState{}; }
std::string LangText(uint16_t n) { return DefaultLangText(n); }
std::string DefaultLangText(uint16_t) { return ""; }
