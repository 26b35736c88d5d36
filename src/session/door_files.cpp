/*
 * Resolves a configured file name: DoorFilePath picks the directory from Session's host state, and
 * DoorFileShownPath builds on its answer.
 */
#include "session/door_files.h"

#include <cctype>

#include "platform/dos/dos_files.h"
#include "session/session.h"

namespace doorkit::internal {

namespace {

// A drive letter alone is enough to make a name not relative, as in C:QUIZ.DAT; an empty name is
// not relative either.
bool IsRelative(const std::string& name) {
  const bool hasDrive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  return !name.empty() && !hasDrive && name[0] != '/' && name[0] != '\\';
}

}  // namespace

std::string DoorFilePath(const std::string& name) {
  if (Session.HostState != HostDropFile || !IsRelative(name)) return name;
  return Session.ProgramDir + name;
}

std::string DoorFileShownPath(const std::string& name) { return MapDosPath(DosFullPath(DoorFilePath(name))); }

}  // namespace doorkit::internal
