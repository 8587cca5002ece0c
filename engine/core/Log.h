#pragma once
// The engine's log: debug, information and error lines, kept in memory so that tests and the
// driver can read what was written since they last looked. Information and error lines also go to
// stderr unless silenced; debug lines (diagnostics for whoever works on the game) only when asked.
#include <string>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
public:
  static void Debug(const std::string& text);
  static void Info(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Every line written since the last Take (or Clear), oldest first; the buffer is emptied.
  static std::vector<LogLine> Take();
  // Every line still buffered, without emptying.
  static const std::vector<LogLine>& Lines();
  static void Clear();
  // Whether lines are echoed to stderr (on by default; tests and the driver turn it off).
  static void SetEcho(bool echo);
  // Whether debug lines are echoed too (off by default).
  static void SetEchoDebug(bool echo);
  // True when some buffered line at `level` contains `fragment`.
  static bool Contains(const std::string& fragment, LogLevel level = LogLevel::Info);
};

}  // namespace Engine
