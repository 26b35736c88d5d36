#pragma once
// A .RAL language file as numbered lines:
//
//   texts = N                   the number of texts (the highest number)
//   68 = [14] "YN= Continue?"   text 68 in colour 14; the colour is optional
//   69 = Press Enter            a text without quotes is the rest of the line
//
// Numbers not given are empty texts.
#include <string>

#include "record_lines.h"

std::string ShowRal(const std::string& bytes);
BuildResult BuildRal(const std::string& text);
