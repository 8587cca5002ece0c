#pragma once
// The app's date bookkeeping: the date of the first start and of the latest one, and how many
// calendar days passed since the previous start (the rating request reads it).
//
// Dates are stored as local midnight in one fixed form, "MM/dd/yyyy HH:mm:ss", whatever the
// device's language; ISO 8601 text ("2026-03-29", "2026-03-29T08:00:00Z") is read too. A stored
// date that reads as neither counts as today and is written again.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WallClock.h"

namespace Zorvik::Plenthor {

class DateTimeManager : public Engine::Component {
public:
  static inline Engine::Handle<DateTimeManager> instance;
  // Calendar days from the previous start's date to today's; negative when the clock went back.
  int lastOpenedDays = 0;

  void Awake() override;
  void Start() override;

  void UpdateDateData();

  static std::string FormatDate(const Engine::CivilDateTime& date);
  // The local date a stored text names, or nullopt when it is in neither form.
  static std::optional<Engine::CivilDateTime> ParseDate(const std::string& text);
};

}  // namespace Zorvik::Plenthor
