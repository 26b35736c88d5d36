#include "texts/language.h"

#include "platform/base/reset_registry.h"

namespace doorkit::internal {

LanguageState Language;
[[maybe_unused]] const bool LanguageResets = RegisterReset(ResetLanguage);

void CloseLanguage() {
  Language.File.Close();
  Language.Count = 0;
}

void ResetLanguage() { Language = LanguageState{}; }

}  // namespace doorkit::internal
