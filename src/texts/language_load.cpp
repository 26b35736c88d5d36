#include "texts/language_load.h"

#include <array>

#include "platform/console/console.h"
#include "platform/time/idle_wait.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "texts/language.h"
#include "texts/log.h"
#include "session/session.h"
#include "util/bytes.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr uint8_t SharedRead = FileMode::ReadOnly | FileMode::DenyWrite;
constexpr const char* NoRalWarning = "WARNING: Unable to open any .RAL file. Some text may be suppressed!";

// The message is there to be read during the pause; the console draws by
// itself only when the door waits for keys, so it is drawn first. A signal
// ends the pause at once.
void ShowAndPause() {
  ConsoleRefresh(true);
  IdlePause(1000);
}

bool OpenLanguageTable(DosFile& table) {
  return table.Open(AddBackslash(Session.WorkDir) + "Language.Ra", SharedRead) == 0 ||
         table.Open(AddBackslash(Session.SystemDir) + "Language.Ra", SharedRead) == 0;
}

// The file that opens is kept open for the run: the one the texts come from.
bool CanOpen(const std::string& path) { return Language.File.Open(path, SharedRead) == 0; }

// Reads N from the current record's .RAL file, opened for the run.
void OpenRal() {
  if (!Language.File.IsOpen())
    if (int err = Language.File.Open(Language.RalPath, SharedRead)) RunError(err);
  std::array<uint8_t, 2> count{};
  if (Language.File.ReadExact(count.data(), count.size()) != 0) RunError(DosError::ReadPastEnd);
  Language.Count = GetWord(count, 0);
}

}  // namespace

bool OpenLanguage(uint8_t n) {
  if (n == 0) return false;
  DosFile table;
  if (!OpenLanguageTable(table)) return false;
  const long records = table.Size() / static_cast<long>(LanguageRecordSize);
  if (n > records) return false;
  std::array<uint8_t, LanguageRecordSize> record{};
  if (table.Seek(static_cast<long>(n - 1) * static_cast<long>(LanguageRecordSize)) != 0 ||
      table.ReadExact(record.data(), record.size()) != 0)
    return false;
  table.Close();
  Language.Name = GetString(record, 0, 20);
  Language.RalPath = GetString(record, 22, 60);
  Language.DisplayDir = GetString(record, 144, 60);
  return CanOpen(Language.RalPath);
}

void LoadLanguage() {
  CloseLanguage();
  uint8_t& number = Session.ExitInfo[Xi::Language];
  if (number == 0) number = 1;
  if (!OpenLanguage(number)) {
    WriteLn("Unable to use requested .RAL file. Trying language 1.");
    ShowAndPause();
    if (!OpenLanguage(1)) {
      WriteLn("Unable to use language 1. Trying ", DefaultRalFile);
      number = 0;
      Language.Name = "Default";
      Language.RalPath = TrimStr(DefaultRalFile);
      if (!CanOpen(Language.RalPath)) {
        WriteLn(NoRalWarning);
        ShowAndPause();
        WriteLog(NoRalWarning);
        CloseLanguage();
        return;
      }
    }
  }
  OpenRal();
}

}  // namespace doorkit::internal
