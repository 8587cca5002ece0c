#pragma once
// The reminders' texts and delays. The texts are taken from the localization table once per
// run, the first time any of them is asked for, in the language current then: a language
// changed later in the run reaches the reminders at the next start.
#include <string>

namespace Zorvik::Plus {

class NotificationConfig {
public:
  static constexpr int life_full_time = 4500;
  static constexpr int next_day_time = 86400;
  static constexpr int day3_time = 259200;
  static constexpr int day7_time = 604800;

  static const std::string& NoticeTitle();
  static const std::string& lift_full();
  static const std::string& next_day_text();
  static const std::string& day3_text();
  static const std::string& day7_text();

  // Forgets the texts, so the next use reads the table again (a new run).
  static void Reset();
};

}  // namespace Zorvik::Plus
