#pragma once
// The two analytics clients the game reports to, as the game sees them, and the stand-in that
// serves both on machines without the phone's clients: it keeps what was reported (the driver
// reads it) and appends one JSON line per report to a file per client in the data folder.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// The primary client's answer to its dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// What a client raises when a report cannot be made.
struct AnalyticsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PrimaryAnalyticsClient {
public:
  virtual ~PrimaryAnalyticsClient() = default;
  virtual std::string Name() const = 0;
  // Asynchronous: the answer is delivered on the main loop (MainLoopQueue).
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  // May throw AnalyticsError (or anything else a client throws).
  virtual void LogEvent(const std::string& name, const std::string& parameter, double value) = 0;
};

class SecondaryAnalyticsClient {
public:
  virtual ~SecondaryAnalyticsClient() = default;
  virtual void Start(const std::string& appKey, const std::string& channel) = 0;
  virtual void SetLogEnabled(bool enabled) = 0;
  virtual void Event(const std::string& id, const std::string& label) = 0;
};

struct AnalyticsRecord {
  std::string client;  // "primary" or "secondary"
  std::string event, parameter;
  double value = 0;
  bool hasValue = false;  // the secondary client's events carry a label only
  std::string time;       // UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

class LocalAnalytics final : public PrimaryAnalyticsClient, public SecondaryAnalyticsClient {
public:
  static constexpr double kCheckDelay = 0.1;  // the dependency check's answer, in seconds
  static constexpr std::size_t kDefaultCap = 256 * 1024;

  // The folder of the two files ("analytics-primary.jsonl", "analytics-secondary.jsonl");
  // empty: nothing is written, the reports are only kept.
  void SetFolder(const std::string& folder) { folder_ = folder; }
  const std::string& Folder() const { return folder_; }
  // Past this size a file keeps its newer half.
  void SetCap(std::size_t bytes) { cap_ = bytes; }
  // While set, every primary report raises an error and the dependency check answers unavailable.
  void SetPrimaryFails(bool fails) { primaryFails_ = fails; }
  bool PrimaryFails() const { return primaryFails_; }

  // The reports since the last call.
  std::vector<AnalyticsRecord> TakeRecords();
  bool PrimarySetUp() const { return collection_; }
  const std::string& UserId() const { return userId_; }
  void Reset();

  std::string Name() const override { return "PrimaryAnalytics"; }
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override { userId_ = id; }
  void LogEvent(const std::string& name, const std::string& parameter, double value) override;

  void Start(const std::string& appKey, const std::string& channel) override;
  void SetLogEnabled(bool enabled) override { secondaryLogging_ = enabled; }
  void Event(const std::string& id, const std::string& label) override;

  // One record as its JSON line (no newline).
  static std::string ToJsonLine(const AnalyticsRecord& record);
  // Appends a line to a file; past `cap` bytes the older half of its lines is dropped. Returns
  // false (and logs) when the file cannot be written.
  static bool AppendCapped(const std::string& path, const std::string& line, std::size_t cap);

private:
  void Keep(AnalyticsRecord record, const char* file);

  std::string folder_;
  std::size_t cap_ = kDefaultCap;
  bool primaryFails_ = false;
  bool collection_ = false;
  bool secondaryLogging_ = true;
  std::string userId_, secondaryKey_, secondaryChannel_;
  std::vector<AnalyticsRecord> records_;
};

// The clients in use. Never null: until a platform installs its own, the local stand-in serves.
class Analytics {
public:
  static PrimaryAnalyticsClient& Primary();
  static SecondaryAnalyticsClient& Secondary();
  static LocalAnalytics& Local();
  static void Install(PrimaryAnalyticsClient* primary, SecondaryAnalyticsClient* secondary);  // not owned
};

}  // namespace Engine
