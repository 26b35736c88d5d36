#pragma once
// The files a door writes at the end of a call, each on a node of its own
// made for one call: EXITINFO.BBS on a Remote Access node, DOOR.SYS on a
// drop-file session, the result file. Each knows what it held before the
// call, what it holds when written back whole, and what the door is to say
// when it cannot be written.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fault/disk_fault.h"
#include "support/door_process.h"

class WrittenFile {
 public:
  virtual ~WrittenFile() = default;
  virtual std::string Dir() const = 0;
  virtual std::string Name() const = 0;
  std::string Path() const { return Dir() + "/" + Name(); }
  virtual std::string Before() const = 0;
  virtual std::string After() const = 0;
  virtual bool OldWhole(const std::string& bytes) const { return bytes == Before(); }
  virtual bool NewWhole(const std::string& bytes) const = 0;
  // The bytes as a failure's message shows them.
  virtual std::string Describe(const std::string& bytes) const;
  // The log's text for a failure, after the line's time stamp and node.
  virtual std::string Failure(const std::string& cause) const;
  // The log's name in the node directory, and its lines.
  virtual std::string LogName() const = 0;
  virtual std::vector<std::string> Log() const = 0;
  // The door started as the host starts it for this call.
  virtual std::unique_ptr<DoorProcess> Door() const = 0;
  // Checks what the rest of the door's end must still do after this file
  // failed.
  virtual void ExpectRestOfTheEnd() const {}
  // Where the node's link to the program is.
  virtual std::string ProgramLink() const = 0;
};

enum class FileKind { ExitInfo, DoorSys, Result };
std::unique_ptr<WrittenFile> MakeWrittenFile(FileKind kind);
const char* KindName(FileKind kind);

// The door started, the first answer field awaited, then `meanwhile` run
// while the door waits there, and the caller's answers sent; false when
// the field never came.
bool AnswerCall(DoorProcess& door, const std::function<void()>& meanwhile = {});
// That call played to its end.
struct Call {
  bool FieldShown = false;
  DoorRun Run;
};
Call PlayCall(DoorProcess& door, const std::function<void()>& meanwhile = {});

// What the door did, for a failure's message.
std::string Outcome(const WrittenFile& file, const Call& call, const FaultedDoor* fault = nullptr);
// How the file was left, in the stress report's words.
std::string Shape(const WrittenFile& file);
