#pragma once
// Numbered texts from the host's language file for the caller's language,
// with built-in English defaults.
#include <cstdint>
#include <string>

#include "platform/dos_files.h"

constexpr size_t LanguageRecordSize = 466;

struct LanguageState {
  std::string Name;        // string[20] at 0
  std::string RalPath;     // string[60] at 22
  std::string DisplayDir;  // string[60] at 144
  DosFile File;
  uint16_t Count = 0;      // N; 0 when no file is open
};
extern LanguageState Language;

void LoadLanguage();
bool OpenLanguage(uint8_t n);
std::string LangText(uint16_t n);
void CloseLanguage();
// The built-in default of text n, or the empty text.
std::string DefaultLangText(uint16_t n);
void ResetLanguage();
