#pragma once
// Whole files on Linux paths, for tools: read at once, and replaced only
// whole (a temporary file beside it, then a rename), so a reader never
// sees half a file and a failed write leaves the old one.
#include <optional>
#include <string>

namespace doorkit::internal {

// The file's bytes, or nullopt with the reason in `error`.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error);
// Writes the bytes as the file's new content; false with the reason in
// `error` (the old file, if any, is then as it was).
bool ReplaceFileWhole(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace doorkit::internal
