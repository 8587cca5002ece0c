/*
 * Turns the tab-separated app list into the apps the house ads show, and gives them names and
 * pitches in other languages. Control starts in MakerApps, whose first call reads both tables,
 * runs init through the constructor and then AddWords; later calls return the same list. AddWords
 * looks apps up by id in appList, so it must follow init, which clears the list and the words with
 * it. A line that cannot be used is dropped on its own and the others still load.
 */
#include "game/services/AppParseManager.h"

#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/data/TsvText.h"
#include "game/content/AssetPath.h"

namespace Zorvik::Plus {

namespace {
constexpr std::size_t kFields = 5;

// The cast matters where char is signed: the bytes of a UTF-8 letter such as é would be negative
// there and count as below 0x20.
bool HasControlCharacter(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

std::optional<std::string> ReadAsset(const char* name, const char* missing) {
  std::string t;
  const std::string path = Zorvik::Plenthor::Content::AssetPath(name);
  if (!Zorvik::Plenthor::Content::ReadTextFile(path, t)) {
    Engine::Log::Error("app list: " + path + " cannot be read; " + missing);
    return std::nullopt;
  }
  return t;
}
}  // namespace

void AppParseManager::init(const std::optional<std::string>& ta) {
  appList.clear();
  if (!ta) return;
  const std::string& text = *ta;
  std::size_t lines = 0;
  // With <= the text after the last line end is a line too, even when empty: "h\nA\n" has size 4,
  // and the pass at start 4 counts an empty third line, which ParseContent turns away. Then start
  // becomes 5 and the loop ends.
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
    // Growing to five makes f[0] to f[4] readable below; in init, IsValid then decides whether the
    // app is kept.
    f.resize(kFields);
  }
  AppInfo app;
  app.id = f[0];
  app.name = f[1];
  app.icon = f[2];
  app.aaddres = f[3] + "&utm_source=" + kCampaignTag;
  app.iaddres = f[4];
  // Five fields leave pitch as AppInfo made it; a sixth is the pitch, and further ones are
  // ignored.
  if (f.size() > kFields) app.pitch = f[kFields];
  return app;
}

bool AppParseManager::AddWords(const std::string& table, const std::string& sourceName) {
  const std::vector<Engine::TsvLine> lines = Engine::ReadTsvLines(table);
  const auto error = [&](int line, const std::string& what) {
    Engine::Log::Error("app list: " + sourceName + ":" + std::to_string(line) + ": " + what);
  };
  static const std::vector<std::string> kHeader = {"id", "language", "name", "pitch"};
  if (lines.empty() || lines[0].fields != kHeader) {
    error(lines.empty() ? 1 : lines[0].number, "the header is not id, language, name, pitch; the apps stay in English");
    return false;
  }
  std::size_t added = 0;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const Engine::TsvLine& line = lines[n];
    const std::vector<std::string>& f = line.fields;
    // An empty pitch is a trailing empty field, which the reader drops: three fields.
    if (f.size() == 3) {
      error(line.number, "no pitch; line skipped");
      continue;
    }
    if (f.size() != 4) {
      error(line.number, std::to_string(f.size()) + " fields, not 4; line skipped");
      continue;
    }
    bool clean = true;
    for (const std::string& field : f) clean = clean && Engine::IsValidUtf8(field) && !HasControlCharacter(field);
    if (!clean) {
      error(line.number, "not valid UTF-8 or a control character in a field; line skipped");
      continue;
    }
    const std::string language = Engine::Localization::FindKnownLanguage(f[1]);
    if (language.empty() || language == "English") {
      error(line.number, "\"" + f[1] + "\" is " + (language.empty() ? "no language of the game" : "the list's own language") +
                             "; line skipped");
      continue;
    }
    AppInfo* app = nullptr;
    // The first app with the id gets the words; a later one with the same id stays without them.
    for (AppInfo& a : appList)
      if (a.id == f[0] && !app) app = &a;
    if (!app) {
      error(line.number, "no app " + f[0] + " in the list; line skipped");
      continue;
    }
    // The first line for an app and language wins, so adding the same table twice changes nothing.
    if (app->words.count(language)) {
      error(line.number, f[0] + " in " + language + " again; line skipped");
      continue;
    }
    app->words[language] = {f[2], f[3]};
    ++added;
  }
  Engine::Log::Info("app list: " + std::to_string(added) + " lines of words from " + sourceName);
  return true;
}

const std::optional<std::string>& MakerAppListText() {
  static const std::optional<std::string> text = ReadAsset("house_apps.tsv", "no apps to show");
  return text;
}

const std::optional<std::string>& MakerAppWordsText() {
  static const std::optional<std::string> text = ReadAsset(AppParseManager::kWordsFile, "the apps are shown in English");
  return text;
}

const std::vector<AppInfo>& MakerApps() {
  // Built on the first call and const from then on, so references into the list stay valid for the
  // rest of the run. Without a words text AddWords is skipped, as ReadAsset has already logged the
  // reason.
  static const AppParseManager parsed = [] {
    AppParseManager p(MakerAppListText());
    if (const std::optional<std::string>& words = MakerAppWordsText()) p.AddWords(*words, AppParseManager::kWordsFile);
    return p;
  }();
  return parsed.appList;
}

}  // namespace Zorvik::Plus
