#pragma once
// The app's data folder, where the game keeps files of its own (development captures). Set by the
// front end at start-up; empty when the run keeps nothing on disk (the driver's store in memory).
#include <string>

namespace Engine {

class DataFolder {
public:
  static const std::string& Path() { return path_; }
  static void Set(std::string path) { path_ = std::move(path); }

private:
  static inline std::string path_;
};

}  // namespace Engine
