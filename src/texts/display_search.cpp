#include "texts/display_search.h"

#include "session/host_config.h"
#include "session/session.h"
#include "texts/language.h"
#include "util/bytes.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

bool UsedUnchanged(const std::string& name) { return name.find_first_of("\\/.") != std::string::npos; }

// The .TLV, .AVT, .ANS and .ASC tries of one directory after the first.
void AddDirectory(std::vector<DisplayCandidate>& list, const std::string& base, const DisplayPlaces& places) {
  list.push_back({base + ".TLV", true});
  if (places.Avatar) list.push_back({base + ".AVT", true});
  if (places.Ansi) list.push_back({base + ".ANS", true});
  list.push_back({base + ".ASC", true});
}

}  // namespace

DisplayPlaces CurrentDisplayPlaces() {
  DisplayPlaces places;
  places.Ansi = Session.AnsiMode;
  places.Avatar = Session.AvatarMode;
  places.Rip = GetByte(ExitImage(), Xi::Rip) != 0;
  places.LanguageDir = Language.DisplayDir;
  places.ProgramDir = Session.ProgramDir;
  places.TextDir = GetString(HostImage(), Cfg::TextPath, 60);
  return places;
}

std::vector<DisplayCandidate> DisplayCandidates(const std::string& name, const DisplayPlaces& places) {
  if (UsedUnchanged(name)) return {{name, false}};
  std::vector<DisplayCandidate> list;
  // The language's directory comes first and is the only one with RIP
  // files. A plain caller's .ASC there replaces a .TLV found before it.
  const std::string lang = AddBackslash(places.LanguageDir) + name;
  const bool plain = !places.Ansi && !places.Avatar;
  list.push_back({lang + ".TLV", false});
  if (places.Rip) list.push_back({lang + ".RIP", false});
  if (places.Avatar) list.push_back({lang + ".AVT", true});
  if (places.Ansi) list.push_back({lang + ".ANS", true});
  list.push_back({lang + ".ASC", !plain});
  AddDirectory(list, places.ProgramDir + name, places);
  AddDirectory(list, name, places);
  AddDirectory(list, AddBackslash(places.TextDir) + name, places);
  list.push_back({name, true});
  return list;
}

bool OpenDisplayFile(const std::string& name, const DisplayPlaces& places, DosFile& file) {
  file.Close();
  for (const DisplayCandidate& c : DisplayCandidates(name, places)) {
    if (c.IfNoneYet && file.IsOpen()) continue;
    file.Open(c.Path, FileMode::ReadOnly | FileMode::DenyWrite);  // closes what an earlier try found
  }
  return file.IsOpen();
}

}  // namespace doorkit::internal
