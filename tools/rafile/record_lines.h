#pragma once
// Field files as lines, and lines back into a field file.
//
//   # comment                      ignored
//   name = value                   a field (see value_text.h for texts)
//   @offset = hex bytes            raw bytes at a decimal offset ("@12 = 0A FF")
//   [record N]                     the start of record N (from 1), record files only
//   size = N                       the file's length, when it is not whole records
//
// In each record the raw bytes are put down first and the fields written
// over them, so a shown file builds back to the same bytes.
#include <string>

#include "layout.h"

std::string ShowRecords(const FileLayout& layout, const std::string& bytes);

struct BuildResult {
  bool Ok = false;
  std::string Bytes;
  size_t Line = 0;  // the line at fault when not Ok
  std::string Error;
};
BuildResult BuildRecords(const FileLayout& layout, const std::string& text);
