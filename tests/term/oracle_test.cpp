// ANSI screens shown to an ANSI caller: the bytes the caller receives, fed
// into libvterm as the caller's terminal, must give the same characters and
// colours as the door's own local screen. Needs the FOSSIL layer's
// SendString to reach the fake line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/pc/text_device.h"
#include "support/caller_screen.h"
#include "support/screen_compare.h"
#include "term/term_test.h"

namespace {

const std::filesystem::path CorpusDir = std::filesystem::path(DOOR_SOURCE_DIR) / "tests/term/ansi";

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AnsiOracle : public KitTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AnsiOracle, CallerSeesWhatTheSysopSees) {
  const std::string art = ReadBytes(CorpusDir / GetParam());
  ASSERT_FALSE(art.empty());
  StartRemoteSession(true, false);
  // As a display file goes out: 128 bytes a write.
  for (size_t at = 0; at < art.size(); at += 128) Write(art.substr(at, 128));
  const std::string sent = line.TakeSent();
  ASSERT_FALSE(sent.empty()) << "nothing reached the line";
  CallerScreen caller(sent);
  const std::string differences = ScreenDifferences(Crt.Cells, CellsOf(caller));
  EXPECT_TRUE(differences.empty()) << differences;
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(CorpusDir))
    if (e.path().extension() == ".ans") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnsiOracle, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

}  // namespace
