#include "game/services/AppParseManager.h"

#include "engine/core/Log.h"
#include "engine/data/TsvText.h"
#include "game/content/AssetPath.h"

namespace Zorvik::Plus {

namespace {
constexpr std::size_t kFields = 5;
}

void AppParseManager::init(const std::optional<std::string>& ta) {
  appList.clear();
  if (!ta) return;
  const std::string& text = *ta;
  std::size_t lines = 0;
  for (std::size_t start = 0; start <= text.size(); ++lines) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // The first line is the header.
    if (lines > 0)
      if (std::optional<AppInfo> app = ParseContent(text.substr(start, end - start)); app && app->IsValid())
        appList.push_back(std::move(*app));
    start = end + 1;
  }
  Engine::Log::Info("app list: " + std::to_string(lines) + " lines, " + std::to_string(appList.size()) + " apps");
}

std::optional<AppInfo> AppParseManager::ParseContent(const std::string& content) {
  if (content.empty()) return std::nullopt;
  std::vector<std::string> f = Engine::SplitAt(content, '\t');
  if (f.size() < kFields) {
    Engine::Log::Info("app list: a line of " + std::to_string(f.size()) + " fields, the rest read as empty");
    f.resize(kFields);
  }
  AppInfo app;
  app.id = f[0];
  app.name = f[1];
  app.icon = f[2];
  app.aaddres = f[3] + "&utm_source=" + kCampaignTag;
  app.iaddres = f[4];
  if (f.size() > kFields) app.pitch = f[kFields];
  return app;
}

const std::optional<std::string>& MakerAppListText() {
  static const std::optional<std::string> text = []() -> std::optional<std::string> {
    std::string t;
    const std::string path = Zorvik::Plenthor::Content::AssetPath("house_apps.tsv");
    if (!Zorvik::Plenthor::Content::ReadTextFile(path, t)) {
      Engine::Log::Error("app list: " + path + " cannot be read; no apps to show");
      return std::nullopt;
    }
    return t;
  }();
  return text;
}

const std::vector<AppInfo>& MakerApps() {
  static const AppParseManager parsed(MakerAppListText());
  return parsed.appList;
}

}  // namespace Zorvik::Plus
