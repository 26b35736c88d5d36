#include "fault/written_file.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/quiz_node.h"
#include "session/exit_info_fields.h"
#include "support/drop_node.h"

using namespace std::chrono_literals;

namespace {

// The caller's record on a Remote Access node; the caller scores 2 and is
// not recorded.
class ExitInfoFile : public WrittenFile {
 public:
  ExitInfoFile() {
    node_.WriteQuiz(StandardQuiz("2"));
    node_.WriteFile("RESULT.TXT", "");
  }
  std::string Dir() const override { return node_.Dir(); }
  std::string Name() const override { return "EXITINFO.BBS"; }
  std::string Before() const override { return node_.ExitInfoBefore(); }
  std::string After() const override { return node_.ExitInfo(); }
  // The record with the door's own fields changed (time stamp, time left,
  // minutes used, status page) and every other byte, the BBS's tail among
  // them, as the BBS left it.
  bool NewWhole(const std::string& bytes) const override {
    const std::string& before = Before();
    if (bytes.size() != before.size()) return false;
    if (!std::regex_match(bytes.substr(Xi::TimeStamp + 1, 5), std::regex(R"(\d\d:\d\d)"))) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const bool doors = (i >= Xi::TimeStamp && i < Xi::TimeStamp + 6) || i == Xi::TimeLeft || i == Xi::TimeLeft + 1 ||
                         i == Xi::Elapsed || i == Xi::Elapsed + 1 || i == Xi::StatusPage;
      if (!doors && bytes[i] != before[i]) return false;
    }
    return true;
  }
  // A binary record: its size, time stamp and where it differs from the
  // old one.
  std::string Describe(const std::string& bytes) const override {
    std::string text = std::to_string(bytes.size()) + " bytes";
    if (bytes.size() > Xi::TimeStamp + 5) text += ", time stamp " + bytes.substr(Xi::TimeStamp + 1, 5);
    std::string changed;
    int shown = 0;
    for (size_t i = 0; i < bytes.size() && i < Before().size() && shown < 16; ++i)
      if (bytes[i] != Before()[i]) {
        changed += " " + std::to_string(i);
        ++shown;
      }
    return text + (changed.empty() ? ", the old bytes" : ", changed at" + changed);
  }
  std::string LogName() const override { return node_.LogName(); }
  std::vector<std::string> Log() const override { return node_.LogLines(); }
  std::unique_ptr<DoorProcess> Door() const override { return node_.Door(); }
  void ExpectRestOfTheEnd() const override {
    EXPECT_FALSE(node_.Has(node_.ActivityName())) << "the activity file is left after the failed write-back";
  }
  std::string ProgramLink() const override { return node_.Dir() + "/quizdoor"; }

 private:
  QuizNode node_;
};

// DOOR.SYS, whose security and time left the host reads back.
class DoorSysFile : public WrittenFile {
 public:
  static constexpr int TimeLeft = 45;
  DoorSysFile() : node_(StandardQuiz("2")) {
    node_.WriteDoorSys();
    before_ = node_.ReadNodeFile("DOOR.SYS");
  }
  std::string Dir() const override { return node_.NodeDir(); }
  std::string Name() const override { return "DOOR.SYS"; }
  std::string Before() const override { return before_; }
  std::string After() const override { return node_.ReadNodeFile("DOOR.SYS"); }
  // Lines 15, 18 and 19 (security, seconds and minutes left) rewritten for
  // a call of under a minute with the time the command line gave, every
  // other line and every CR LF kept.
  bool NewWhole(const std::string& bytes) const override {
    const auto was = DropNode::Lines(before_), is = DropNode::Lines(bytes);
    if (is.size() != was.size() || bytes != DropText(is, "\r\n")) return false;
    for (size_t i = 0; i < was.size(); ++i)
      if (i + 1 != 15 && i + 1 != 18 && i + 1 != 19 && is[i] != was[i]) return false;
    const std::regex number(R"(\d+)");
    if (is[14] != "100" || !std::regex_match(is[17], number) || !std::regex_match(is[18], number)) return false;
    const int minutes = std::stoi(is[18]), seconds = std::stoi(is[17]);
    return (minutes == TimeLeft - 1 || minutes == TimeLeft) && seconds >= 60 * (minutes - 1) &&
           seconds <= 60 * (minutes + 1);
  }
  std::string LogName() const override { return "TALV.LOG"; }
  std::vector<std::string> Log() const override { return node_.LogLines(); }
  std::unique_ptr<DoorProcess> Door() const override {
    // Less time than DOOR.SYS gives, so the new file differs from the old.
    auto door = node_.Door({"-TIMELEFT", std::to_string(TimeLeft)});
    door->Place = DoorProcess::LinePlace::Stdio;
    return door;
  }
  std::string ProgramLink() const override { return node_.Program(); }

 private:
  DropNode node_;
  std::string before_;
};

// The result file, ending in the Ctrl-Z a DOS editor leaves; the caller
// scores 2 of 3 and is recorded.
class ResultFile : public WrittenFile {
 public:
  static constexpr const char* Text = "HEADER\r\n";
  ResultFile() {
    node_.WriteQuiz(StandardQuiz("11"));
    node_.WriteFile("RESULT.TXT", Before());
  }
  std::string Dir() const override { return node_.Dir(); }
  std::string Name() const override { return "RESULT.TXT"; }
  std::string Before() const override { return std::string(Text) + "\x1A"; }
  std::string After() const override { return node_.ReadFile("RESULT.TXT"); }
  // The text is the same with its end marker cut.
  bool OldWhole(const std::string& bytes) const override { return bytes == Before() || bytes == Text; }
  bool NewWhole(const std::string& bytes) const override {
    return bytes == std::string(Text) +
                        "Z\x9A"
                        "NDER\r\n";
  }
  std::string Failure(const std::string& cause) const override {
    return "Quiz result not recorded: " + Path() + " (" + cause + ")";
  }
  std::string LogName() const override { return node_.LogName(); }
  std::vector<std::string> Log() const override { return node_.LogLines(); }
  std::unique_ptr<DoorProcess> Door() const override { return node_.Door(); }
  void ExpectRestOfTheEnd() const override {
    EXPECT_TRUE(node_.ExitInfoWrittenBack()) << "EXITINFO.BBS not written back after the result file failed";
    EXPECT_FALSE(node_.Has(node_.ActivityName()));
  }
  std::string ProgramLink() const override { return node_.Dir() + "/quizdoor"; }

 private:
  QuizNode node_;
};

}  // namespace

std::string WrittenFile::Describe(const std::string& bytes) const { return ::testing::PrintToString(bytes); }

std::string WrittenFile::Failure(const std::string& cause) const {
  return Name() + " not written back: " + Path() + " (" + cause + ")";
}

std::unique_ptr<WrittenFile> MakeWrittenFile(FileKind kind) {
  switch (kind) {
    case FileKind::ExitInfo: return std::make_unique<ExitInfoFile>();
    case FileKind::DoorSys: return std::make_unique<DoorSysFile>();
    case FileKind::Result: return std::make_unique<ResultFile>();
  }
  return nullptr;
}

const char* KindName(FileKind kind) {
  return kind == FileKind::ExitInfo ? "ExitInfo" : kind == FileKind::DoorSys ? "DoorSys" : "ResultFile";
}

bool AnswerCall(DoorProcess& door, const std::function<void()>& meanwhile) {
  door.Start();
  if (!door.WaitFor(std::string(20, '.'), 20s)) return false;
  if (meanwhile) meanwhile();
  door.Send(RightWrongRight);
  return true;
}

Call PlayCall(DoorProcess& door, const std::function<void()>& meanwhile) {
  Call call;
  call.FieldShown = AnswerCall(door, meanwhile);
  call.Run = door.Wait(30s);
  return call;
}

std::string Outcome(const WrittenFile& file, const Call& call, const FaultedDoor* fault) {
  std::string text =
      "\nexit code " + std::to_string(call.Run.ExitCode) + "\n" + file.Name() + ": " + file.Describe(file.After());
  if (fault) text += "\nfaults done:" + Joined(fault->Done());
  return text + "\nlog:" + Joined(file.Log()) + "\nscreen:\n" + call.Run.Stderr;
}

std::string Shape(const WrittenFile& file) {
  const std::string after = file.After();
  return file.OldWhole(after) ? "old file whole" : file.NewWhole(after) ? "new file whole" : "file torn";
}
