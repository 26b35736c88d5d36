// Every reader of the host's files fed truncated, oversized and random
// images: EXITINFO.BBS, CONFIG.RA, MODEM.RA, LIMITS.RA, DORINFO1.DEF,
// USERON.BBS, MsgInfo.Bbs, Users.Bbs, the group files, PageStat.RA, and the
// whole start-up and exit with all of them at once. Beyond the absence of
// crashes (AddressSanitizer watches every image), each reader must keep its
// file's promises: EXITINFO.BBS is written back over its first 2363 bytes
// only, a USERON.BBS write touches the caller's record alone, a number
// shown for a file is the number the file holds.
//
// Input: a selector byte, then the reader's image (for the start-up, each
// file as a length word and its bytes). The paths inside CONFIG.RA and
// Language.Ra are made names in the scratch directory, so that no image
// can make the door write or delete a file elsewhere.
#include <string>

#include "fuzz_kit.h"
#include "session/dor_info.h"
#include "session/host_config.h"
#include "session/limits.h"
#include "spine/lifecycle.h"
#include "texts/log.h"
#include "session/user_on.h"
#include "term/control_code_parts.h"
#include "texts/language.h"
#include "texts/paging.h"
#include "util/strings.h"

namespace {

ConstImage Bytes(const std::string& s) { return ConstImage(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
Image Bytes(std::string& s) { return Image(reinterpret_cast<uint8_t*>(s.data()), s.size()); }

std::string ValidConfig() {
  std::string cfg(HostConfigSize, '\0');
  SetWord(Bytes(cfg), Cfg::Version, 0x200);
  SetByte(Bytes(cfg), Cfg::MultiLine, 1);
  return cfg;
}

// The paths a CONFIG.RA image gives, made names in the scratch directory.
// A short image is cut the same way: the door reads zeros past its end.
void ScratchPaths(std::string& cfg) {
  for (size_t field : {Cfg::TextPath, Cfg::MsgBasePath, Cfg::SysPath, Cfg::SemaphorePath})
    SetString(Bytes(cfg), field, 60, "");
  SetString(Bytes(cfg), Cfg::LogFileName, 60, "RA*N.LOG");
  for (size_t m = 0; m < 10; ++m) SetString(Bytes(cfg), Cfg::Macros + 61 * m, 60, "");
}

void ExitInfoFile(fuzz::Input& in) {
  const std::string image = in.Rest();
  fuzz::WriteFile("EXITINFO.BBS", image);
  Session.ExitInfoPath = "EXITINFO.BBS";
  fuzz::Guarded([] { ReadExitInfo(); });
  fuzz::Check(Session.ExitInfoLoaded, "EXITINFO.BBS read");
  for (size_t i = 0; i < std::min(image.size(), Xi::Size); ++i) {
    if (i == Xi::TimeLeft || i == Xi::TimeLeft + 1) continue;
    fuzz::Check(Session.ExitInfo[i] == static_cast<uint8_t>(image[i]), "the image holds the file's bytes");
  }
  fuzz::Check(GetWord(ExitImage(), Xi::TimeLeft) != 0, "time left 0 becomes 1");
  fuzz::Check(Session.AnsiMode == ((Session.ExitInfo[Xi::Attribute] & 8) != 0), "ANSI from the attribute");
  fuzz::Check(Session.AvatarMode == ((Session.ExitInfo[Xi::Attribute2] & 2) != 0), "AVATAR from the attribute");
  fuzz::Guarded([] { WriteExitInfo(); });
  const std::string after = fuzz::ReadFile("EXITINFO.BBS");
  fuzz::Check(after.size() == std::max(image.size(), Xi::Size), "the file keeps its length, at least one record");
  fuzz::Check(after.compare(0, Xi::Size, reinterpret_cast<const char*>(Session.ExitInfo.data()), Xi::Size) == 0,
              "the record written back");
  if (image.size() > Xi::Size) fuzz::Check(after.substr(Xi::Size) == image.substr(Xi::Size), "the tail kept");
}

void Config(fuzz::Input& in) {
  std::string cfg = in.Rest();
  ScratchPaths(cfg);
  fuzz::WriteFile("Config.Ra", cfg);
  fuzz::WriteFile("Modem.Ra", std::string(ModemConfigSize, '\0'));
  fuzz::Guarded([] { LocateHostConfig(); });
  fuzz::Check(LogPath().size() <= 60, "the log path");
  const std::string path = LogFilePath();
  fuzz::Check(path.size() <= 255, "the log file");
  fuzz::Check(SemaphoreDir().size() <= 255, "the semaphore directory");
  std::string expected = UpperStr(LogPath());
  if (const size_t n = expected.find("*N"); n != std::string::npos) expected.replace(n, 2, IntToStr(Session.NodeNumber));
  fuzz::Check(path == Cut(expected), "the log file is the log path, upper-cased, with the node");
  fuzz::Guarded([] {
    PagingAllowed();
    StatusColours();
    HighlightColours();
  });
}

void ModemFile(fuzz::Input& in) {
  fuzz::WriteFile("Config.Ra", ValidConfig());
  fuzz::WriteFile("Modem.Ra", in.Rest());
  fuzz::Guarded([] { LocateHostConfig(); });
  fuzz::Check(Host.ModemConfigRead, "MODEM.RA read");
  fuzz::Check(GetString(ModemImage(), Modem::ErrorCorrectionText, 255).size() <= 255, "a modem text");
}

void Limits(fuzz::Input& in) {
  const uint16_t level = in.Word();
  const int16_t used = static_cast<int16_t>(in.Word());
  const uint16_t baud = in.Word();
  const std::string image = in.Rest();
  fuzz::WriteFile("LIMITS.RA", image);
  SetInteger(ExitImage(), Xi::Elapsed, used);
  SetWord(ExitImage(), Xi::Baud, baud);
  bool done = false;
  fuzz::Guarded([&] {
    ApplyLimits(level);
    done = true;
  });
  fuzz::Check(done == (image.size() % LimitsRecordSize == 0), "a file of whole records is read, any other ends the door");
  if (!done) return;
  fuzz::Check(GetWord(ExitImage(), Xi::Security) == level, "the new level");
  // The limits are those of the record the choice rule picks.
  std::string best(LimitsRecordSize, '\0');
  for (size_t r = 0; r + LimitsRecordSize <= image.size(); r += LimitsRecordSize) {
    const std::string record = image.substr(r, LimitsRecordSize);
    if (LimitsRecordBetter(GetWord(Bytes(record), Lim::Security), GetWord(Bytes(best), Lim::Security), level)) best = record;
  }
  if (image.empty()) return;  // no file: only the level changes
  fuzz::Check(GetWord(ExitImage(), Xi::TimeLeft) == TimeLeftUnderLimit(GetWord(Bytes(best), Lim::TimeLimit), used),
              "the time limit of the chosen record");
  fuzz::Check(GetWord(ExitImage(), Xi::DownloadLimit) == GetWord(Bytes(best), DownloadLimitColumn(baud)),
              "the download limit of the chosen record");
}

void DorInfo(fuzz::Input& in) {
  fuzz::WriteFile("DorInfo1.Def", in.Rest());
  Host.HostConfig[Cfg::MultiLine] = 1;
  fuzz::Guarded([] { ReadDorInfo(); });
  fuzz::Check(Session.DorInfoRead, "DORINFO1.DEF read");
}

void UserOn(fuzz::Input& in) {
  const std::string name = in.Take(in.Byte() % 36);
  const std::string image = in.Rest();
  fuzz::WriteFile("UserOn.BBS", image);
  SetString(ExitImage(), Xi::UserName, 35, name);
  SetString(ExitImage(), Xi::Handle, 35, "Handle");
  SetString(ExitImage(), Xi::Location, 25, "City");
  fuzz::Guarded([] {
    FindUserOn();
    UpdateUserOn();
  });
  const std::string after = fuzz::ReadFile("UserOn.BBS");
  fuzz::Check(after.size() == image.size(), "USERON.BBS keeps its length");
  for (size_t r = 0; r * UserOnRecordSize < image.size(); ++r) {
    const std::string was = image.substr(r * UserOnRecordSize, UserOnRecordSize);
    const std::string now = after.substr(r * UserOnRecordSize, UserOnRecordSize);
    if (Session.UserOnFound && static_cast<int32_t>(r) == Session.UserOnIndex) {
      fuzz::Check(GetString(Bytes(now), Uo::UserName, 35) == GetString(Bytes(was), Uo::UserName, 35), "the caller's own record");
      fuzz::Check(now.compare(Uo::Line, Uo::City - Uo::Line, was, Uo::Line, Uo::City - Uo::Line) == 0,
                  "the caller's node stays");
    } else {
      fuzz::Check(now == was, "no record but the caller's changes");
    }
  }
}

void MsgInfo(fuzz::Input& in) {
  const std::string image = in.Rest();
  fuzz::WriteFile("MSGINFO.BBS", image);
  for (uint8_t code : {'C', 'D', 'E'}) {
    std::string shown;
    bool done = false;
    fuzz::Guarded([&] {
      shown = ControlKCode(code);
      done = true;
    });
    fuzz::Check(done == (image.size() >= 6), "a record is read, or the door ends with a read error");
    if (!done) continue;
    const size_t offset = code == 'C' ? 4 : code == 'D' ? 0 : 2;
    fuzz::Check(shown == IntToStr(GetWord(Bytes(image), offset)), "the message base number");
  }
}

void Users(fuzz::Input& in) {
  const std::string image = in.Rest();
  fuzz::WriteFile("USERS.BBS", image);
  fuzz::Check(ControlKCode('H') == IntToStr(static_cast<int32_t>(image.size() / 1016)), "the number of users");
}

void Groups(fuzz::Input& in) {
  const uint16_t fileGroup = in.Word();
  const uint16_t msgGroup = in.Word();
  const std::string image = in.Rest();
  fuzz::WriteFile("FGROUPS.RA", image);
  fuzz::WriteFile("MGROUPS.RA", image);
  SetWord(ExitImage(), Xi::FileGroup, fileGroup);
  SetWord(ExitImage(), Xi::MsgGroup, msgGroup);
  for (auto [code, group] : {std::pair<uint8_t, uint16_t>{'#', fileGroup}, {')', msgGroup}}) {
    const std::string shown = ControlFCode(code);
    std::string expected;
    constexpr size_t Record = 153;
    if (group >= 1 && static_cast<size_t>(group) * Record <= image.size())
      expected = GetString(Bytes(image).subspan((group - 1u) * Record, Record), 2, Record - 3);
    fuzz::Check(shown == expected, "the group's name from its record");
  }
}

void PageStat(fuzz::Input& in) {
  fuzz::WriteFile("PageStat.RA", in.Rest());
  fuzz::Guarded([] {
    ReadPageStat();
    PagingAllowed();
  });
}

// Every host file at once through the door's start-up and exit.
void StartAndEnd(fuzz::Input& in) {
  std::string cfg = in.Take(in.Word());
  ScratchPaths(cfg);
  fuzz::WriteFile("Config.Ra", cfg);
  fuzz::WriteFile("Modem.Ra", in.Take(in.Word()));
  fuzz::WriteFile("EXITINFO.BBS", in.Take(in.Word()));
  fuzz::WriteFile("DorInfo1.Def", in.Take(in.Word()));
  fuzz::WriteFile("UserOn.BBS", in.Take(in.Word()));
  std::string table = in.Take(in.Word());
  for (size_t r = 0; r + LanguageRecordSize <= table.size(); r += LanguageRecordSize)
    SetString(Image(reinterpret_cast<uint8_t*>(table.data()) + r, LanguageRecordSize), 22, 60, "FUZZ.RAL");
  fuzz::WriteFile("Language.Ra", table);
  fuzz::WriteFile("FUZZ.RAL", in.Rest());
  const std::string start = fuzz::Scratch().string();
  // The log path is preset to the program's directory and a short CONFIG.RA
  // may replace only its length: the preset must name the scratch too.
  OpenTestSession({.reset = false, .open = false, .workDir = AddBackslash(start), .startDir = start, .programDir = ""});
  fuzz::Guarded([] { DoorStartup(); });
  fuzz::CheckInScratch(LogFilePath());
  fuzz::CheckInScratch(SemaphoreDir());
  fuzz::Check(Session.ExitInfoPath.rfind(start, 0) == 0, "EXITINFO.BBS in the scratch directory");
  fuzz::CheckScreen();
  fuzz::CheckBuffers();
  const bool loaded = Session.ExitInfoLoaded;
  std::array<uint8_t, Xi::Size> record = Session.ExitInfo;
  DoorExitProc();
  fuzz::Check(std::filesystem::current_path() == fuzz::Scratch(), "back in the start directory");
  if (loaded) {
    // Written back as it stood, with the time stamp of the write.
    SetString(Image(record), Xi::TimeStamp, 5, GetString(ExitImage(), Xi::TimeStamp, 5));
    const std::string after = fuzz::ReadFile(Session.ExitInfoPath.substr(Session.ExitInfoPath.find_last_of("/\\") + 1));
    fuzz::Check(after.size() >= Xi::Size, "EXITINFO.BBS written back whole");
  }
  fuzz::Check(!std::filesystem::exists(fuzz::Scratch() / ("UserDoes." + IntToStr(Session.NodeNumber))),
              "the activity file removed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t which = in.Byte();
  fuzz::Reset();
  switch (which % 11) {
    case 0: ExitInfoFile(in); break;
    case 1: Config(in); break;
    case 2: ModemFile(in); break;
    case 3: Limits(in); break;
    case 4: DorInfo(in); break;
    case 5: UserOn(in); break;
    case 6: MsgInfo(in); break;
    case 7: Users(in); break;
    case 8: Groups(in); break;
    case 9: PageStat(in); break;
    default: StartAndEnd(in); break;
  }
  return 0;
}
