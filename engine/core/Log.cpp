/*
 * Every line goes into one process-wide buffer and may then be echoed to stderr. Debug, Info and
 * Error all pass through Write, which stores the line before looking at the echo flags, so
 * silencing the echo never hides a line from Take, Lines or Contains.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {
namespace {
// The buffer is capped so that a long run with nobody reading it cannot grow without end.
constexpr std::size_t kMaxBufferedLines = 10000;

// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
std::vector<LogLine>& Buffer() {
  static std::vector<LogLine> lines;
  return lines;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
bool& EchoDebug() {
  static bool echo = false;
  return echo;
}
const char* Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "[debug]";
    case LogLevel::Info: return "[info]";
    case LogLevel::Error: return "[error]";
  }
  return "[?]";
}
}  // namespace

void Log::Debug(const std::string& text) { Write(LogLevel::Debug, text); }
void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
  auto& lines = Buffer();
  // A full buffer drops its oldest 5000 lines at once, so the costly shift happens once per 5000
  // writes, not on each.
  if (lines.size() >= kMaxBufferedLines) lines.erase(lines.begin(), lines.begin() + kMaxBufferedLines / 2);
  lines.push_back({level, text});
  if (Echo() && (level != LogLevel::Debug || EchoDebug())) std::fprintf(stderr, "%s %s\n", Tag(level), text.c_str());
}

std::vector<LogLine> Log::Take() {
  std::vector<LogLine> out;
  out.swap(Buffer());
  return out;
}

const std::vector<LogLine>& Log::Lines() { return Buffer(); }
void Log::Clear() { Buffer().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }
void Log::SetEchoDebug(bool echo) { EchoDebug() = echo; }

bool Log::Contains(const std::string& fragment, LogLevel level) {
  for (const auto& l : Buffer())
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace Engine
