#include "engine/services/Analytics.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/data/NumberText.h"
#include "engine/services/MainLoopQueue.h"

namespace Engine {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

namespace {
// The system's time, not the injected clock.
std::string UtcNow() {
  return WallClock::FormatIsoUtc(std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}
}  // namespace

std::string LocalAnalytics::ToJsonLine(const AnalyticsRecord& r) {
  std::string out = "{\"client\":";
  AppendJsonString(out, r.client);
  out += ",\"event\":";
  AppendJsonString(out, r.event);
  out += ",\"parameter\":";
  AppendJsonString(out, r.parameter);
  out += ",\"value\":";
  // A record without a value still gets the key, as null, so lines of both clients have the same
  // fields.
  out += r.hasValue ? NumberText::FormatGeneral(static_cast<float>(r.value)) : std::string("null");
  out += ",\"time\":";
  AppendJsonString(out, r.time);
  out += '}';
  return out;
}

bool LocalAnalytics::AppendCapped(const std::string& path, const std::string& line, std::size_t cap) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // A missing file sets ec, which skips the trimming; the append below then creates it. The extra
  // 1 counts the newline.
  if (!ec && size + line.size() + 1 > cap) {
    // Keep the newer half of the lines, so the file never grows past its cap for long.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Halves by number of lines, not bytes, and an odd line out is dropped: of 5 lines, writing
    // starts at index 3 and keeps 2; a single line is dropped altogether.
    for (std::size_t i = lines.size() / 2 + lines.size() % 2; i < lines.size(); ++i) out << lines[i] << '\n';
    if (!out) {
      Log::Error("the analytics file " + path + " could not be shortened");
      return false;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line << '\n';
  if (!out) {
    Log::Error("the analytics file " + path + " could not be written");
    return false;
  }
  return true;
}

// The record is kept in memory even if the file could not be written, since AppendCapped's result
// is not used. The JSON line must be made before the record is moved from.
void LocalAnalytics::Keep(AnalyticsRecord record, const char* file) {
  record.time = UtcNow();
  if (!folder_.empty()) AppendCapped((std::filesystem::path(folder_) / file).string(), ToJsonLine(record), cap_);
  records_.push_back(std::move(record));
}

std::vector<AnalyticsRecord> LocalAnalytics::TakeRecords() {
  std::vector<AnalyticsRecord> out;
  // Swapping hands over the records without copying and leaves the member empty for the next
  // batch.
  out.swap(records_);
  return out;
}

// Restores the member defaults only: files already written, clients set by Install and answers
// already posted are unaffected.
void LocalAnalytics::Reset() {
  folder_.clear();
  cap_ = kDefaultCap;
  primaryFails_ = false;
  collection_ = false;
  secondaryLogging_ = true;
  userId_.clear();
  secondaryKey_.clear();
  secondaryChannel_.clear();
  records_.clear();
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
  if (!answer) return;
  // The status is fixed at the time of the call, so changing SetPrimaryFails before the delayed
  // answer arrives does not alter it.
  const DependencyStatus status = primaryFails_ ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
  MainLoopQueue::Post(kCheckDelay, [answer = std::move(answer), status] { answer(status); });
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Log::Info("analytics user property " + name + " = " + value);
}

void LocalAnalytics::LogEvent(const std::string& name, const std::string& parameter, double value) {
  // Thrown before a record exists, so a failed event leaves nothing in memory or in the file.
  if (primaryFails_) throw AnalyticsError("the primary analytics service did not take the event " + name);
  AnalyticsRecord r;
  r.client = "primary";
  r.event = name;
  r.parameter = parameter;
  r.value = value;
  r.hasValue = true;
  Keep(std::move(r), "analytics-primary.jsonl");
}

void LocalAnalytics::Start(const std::string& appKey, const std::string& channel) {
  secondaryKey_ = appKey;
  secondaryChannel_ = channel;
}

void LocalAnalytics::Event(const std::string& id, const std::string& label) {
  // The flag silences only this log line; the event is recorded either way.
  if (secondaryLogging_) Log::Info("secondary analytics event " + id + " " + label);
  AnalyticsRecord r;
  r.client = "secondary";
  r.event = id;
  r.parameter = label;
  Keep(std::move(r), "analytics-secondary.jsonl");
}

namespace {
// Returns a reference to the pointer itself, so that Install can assign through it.
PrimaryAnalyticsClient*& InstalledPrimary() {
  static PrimaryAnalyticsClient* p = nullptr;
  return p;
}
SecondaryAnalyticsClient*& InstalledSecondary() {
  static SecondaryAnalyticsClient* s = nullptr;
  return s;
}
}  // namespace

LocalAnalytics& Analytics::Local() {
  static LocalAnalytics local;
  return local;
}
// The choice is made on each call, so a reference obtained before an Install still points to the
// earlier client.
PrimaryAnalyticsClient& Analytics::Primary() { return InstalledPrimary() ? *InstalledPrimary() : Local(); }
SecondaryAnalyticsClient& Analytics::Secondary() { return InstalledSecondary() ? *InstalledSecondary() : Local(); }
void Analytics::Install(PrimaryAnalyticsClient* primary, SecondaryAnalyticsClient* secondary) {
  InstalledPrimary() = primary;
  InstalledSecondary() = secondary;
}

}  // namespace Engine
