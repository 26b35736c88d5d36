// USERON.BBS, shared by every node: read without locking, one record
// written in place.
#include "session/user_on.h"

#include "platform/dos/dos_files.h"
#include "session/session.h"

namespace doorkit::internal {

namespace {
std::string UserOnPath() { return Session.SystemDir + "UserOn.BBS"; }
}  // namespace

void FindUserOn() {
  DosFile file;
  if (file.Open(UserOnPath(), FileMode::ReadOnly | FileMode::DenyNone) != 0) return;
  const std::string caller = GetString(ExitImage(), Xi::UserName, 35);
  std::array<uint8_t, UserOnRecordSize> record{};
  // A short or failed read ends the scan quietly.
  for (int32_t index = 0; file.ReadExact(record.data(), record.size()) == 0; ++index) {
    if (GetString(record, Uo::UserName, 35) != caller) continue;
    Session.NodeNumber = record[Uo::Line];
    Session.UserOnIndex = index;
    Session.UserOnRecord = record;
    Session.UserOnFound = true;
  }
  file.Close();
}

void UpdateUserOn() {
  // Without an entry of our own there is nothing to write: record 0 is
  // another node's.
  if (!Session.UserOnFound) return;
  const Image record(Session.UserOnRecord);
  SetString(record, Uo::UserName, 35, GetString(ExitImage(), Xi::UserName, 35));
  SetString(record, Uo::Handle, 35, GetString(ExitImage(), Xi::Handle, 35));
  SetString(record, Uo::City, 25, GetString(ExitImage(), Xi::Location, 25));
  DosFile file;
  if (file.Open(UserOnPath(), FileMode::ReadWrite | FileMode::DenyNone) != 0) return;
  if (file.Seek(static_cast<long>(Session.UserOnIndex) * UserOnRecordSize) == 0)
    file.Write(Session.UserOnRecord.data(), Session.UserOnRecord.size());
  file.Close();
}

}  // namespace doorkit::internal
