#pragma once
// The high scores: the ten fewest-guess wins, in one file every node reads
// and adds to.
#include <optional>
#include <string>
#include <vector>

struct HighScore {
  int Guesses = 0;
  std::string Handle;
  bool operator==(const HighScore&) const = default;
};
using HighScores = std::vector<HighScore>;

constexpr size_t HighScoresKept = 10;

// The table as the file holds it, one "guesses TAB handle" line each, best
// first; lines that say nothing useful are skipped. And back.
HighScores ParseHighScores(const std::string& text);
std::string HighScoresText(const HighScores& scores);
// The score put in its place: after every score as good or better, so the
// first to reach a score keeps the higher place; the table cut to its ten.
HighScores WithScore(HighScores scores, const HighScore& score);

// The table as it stands; empty when nobody has won yet, nullopt when the
// file stays busy or cannot be read.
std::optional<HighScores> ReadHighScores();
// Adds the score to the file under one hold, so two nodes that win at once
// both get their place; the table after it, or nullopt when the file stays
// busy or cannot be written.
std::optional<HighScores> RecordHighScore(const HighScore& score);
