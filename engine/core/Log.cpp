/*
 * Keeps log lines in one static buffer and echoes each to stderr while echo is on. Info and Error
 * both go through Write, which appends; Take empties the buffer by swapping, while Lines and
 * Contains only read it.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {
namespace {
// The buffer is capped so that a long run with nobody reading it cannot grow without end.
constexpr std::size_t kMaxBufferedLines = 10000;

std::vector<LogLine>& Buffer() {
  static std::vector<LogLine> lines;
  return lines;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
  auto& lines = Buffer();
  // At 10000 lines the oldest 5000 go in one step, so the cost of shifting the rest is paid once
  // per 5000 writes, not on each.
  if (lines.size() >= kMaxBufferedLines) lines.erase(lines.begin(), lines.begin() + kMaxBufferedLines / 2);
  lines.push_back({level, text});
  if (Echo()) std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", text.c_str());
}

std::vector<LogLine> Log::Take() {
  std::vector<LogLine> out;
  out.swap(Buffer());
  return out;
}

const std::vector<LogLine>& Log::Lines() { return Buffer(); }
void Log::Clear() { Buffer().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

bool Log::Contains(const std::string& fragment, LogLevel level) {
  for (const auto& l : Buffer())
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace Engine
