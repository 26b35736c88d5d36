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
// A stored text as LangText gives it: trailing 0 and 255 removed and, for a
// non-zero attribute, the colour code put in front, or after the first
// blank when the text holds a 255 (a prompt whose key letters lead).
std::string ShapeLangText(const std::string& stored, uint8_t attr);
// The .RAL file used when neither the caller's language nor language 1 can be.
constexpr const char* DefaultRalFile = "ENGLISH.RAL";
void ResetLanguage();
