// The high-score file is held deny-all for the whole read, change and
// write-back of the table, so no node reads it half written and no two
// wins overwrite each other. An open that meets another node's hold fails
// at once, so each waits a little and tries again.
#include "high_scores.h"

#include <chrono>
#include <algorithm>
#include <charconv>

#include <doorkit/door.h>
#include <doorkit/files.h>
#include <doorkit/session.h>

using namespace doorkit;

namespace {
constexpr std::chrono::seconds BusyWait{5};  // another node's hold is waited out this long

// The file shared by every node, in the directory all nodes share (the
// door's own unless the sysop names another with -DATA).
std::string HighScorePath() { return DataDir() + "GUESS.TOP"; }

std::optional<std::string> WholeFile(SharedFile& file) {
  std::string text;
  char buffer[512];
  long got = 0;
  while ((got = file.Read(buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  if (got < 0) return std::nullopt;
  return text;
}
}  // namespace

HighScores ParseHighScores(const std::string& text) {
  HighScores scores;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find('\t');
    HighScore score;
    if (tab == std::string::npos) continue;
    const auto [rest, err] = std::from_chars(line.data(), line.data() + tab, score.Guesses);
    if (err != std::errc() || rest != line.data() + tab || score.Guesses < 1) continue;
    score.Handle = line.substr(tab + 1);
    scores.push_back(score);
  }
  return scores;
}

std::string HighScoresText(const HighScores& scores) {
  std::string text;
  for (const HighScore& score : scores) text += std::to_string(score.Guesses) + '\t' + score.Handle + "\r\n";
  return text;
}

HighScores WithScore(HighScores scores, const HighScore& score) {
  const auto place = std::upper_bound(scores.begin(), scores.end(), score,
                                      [](const HighScore& a, const HighScore& b) { return a.Guesses < b.Guesses; });
  scores.insert(place, score);
  if (scores.size() > HighScoresKept) scores.resize(HighScoresKept);
  return scores;
}

std::optional<HighScores> ReadHighScores() {
  SharedFile file;
  const int err = OpenWhenFree(file, [&] { return file.Open(HighScorePath(), FileMode::ReadOnly | FileMode::DenyWrite); },
                               BusyWait);
  if (err == DosError::FileNotFound) return HighScores{};
  if (err != 0) return std::nullopt;
  const std::optional<std::string> text = WholeFile(file);
  if (!text) return std::nullopt;
  return ParseHighScores(*text);
}

std::optional<HighScores> RecordHighScore(const HighScore& score) {
  {
    SharedFile create;  // the first win creates the file; an existing one stays as it is
    if (create.OpenAppend(HighScorePath()) != 0 || create.Close() != 0) return std::nullopt;
  }
  SharedFile file;
  if (OpenWhenFree(file, [&] { return file.Open(HighScorePath(), FileMode::ReadWrite | FileMode::DenyAll); },
                   BusyWait) != 0)
    return std::nullopt;
  const std::optional<std::string> text = WholeFile(file);
  if (!text) return std::nullopt;
  const HighScores scores = WithScore(ParseHighScores(*text), score);
  const std::string written = HighScoresText(scores);
  if (file.Seek(0) != 0 || file.Write(written) != 0 || file.Truncate() != 0) return std::nullopt;
  if (file.Close() != 0) return std::nullopt;
  return scores;
}
