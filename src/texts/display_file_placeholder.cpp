// Stands in until the real file is written; delete it then.
#include "texts/display_file.h"

DisplayState Display;
uint8_t DisplayFile(const std::string&, const std::string&, uint8_t) { return DisplayResult::NotFound; }
void SetHotKeys(const std::string& k) { Display.HotKeys = k; }
bool HotKeyPressed() { return false; }
char WaitHotKey() { return 0; }
