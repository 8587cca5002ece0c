#include "game/content/Palette.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "game/content/AssetPath.h"
#include "game/content/GameSprites.h"
#include "engine/data/TsvText.h"
#include "game/presentation/ColorEquality.h"

namespace Zorvik::Plenthor::Content {

using Engine::ReadTsvLines;
using Engine::TsvLine;
namespace {
struct Row {
  colorData data;
  std::string hexSprite;
  Engine::SpriteMarking marking = Engine::SpriteMarking::None;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" exactly.
bool ParseHexColor(const std::string& text, Engine::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool ParseTheme(const std::string& text, bool& dark) {
  if (text != "dark" && text != "light") return false;
  dark = text == "dark";
  return true;
}

// Sprite and effect names are looked up by exact text; spaces or control characters in them are typos.
bool IsValidResourceName(const std::string& name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 127;
  });
}

const char* const kSurfaces[] = {"emptyCell", "background", "board", "text"};

ThemeColorsPair* SurfaceOf(Palette& p, const std::string& name) {
  if (name == "emptyCell") return &p.emptyCell;
  if (name == "background") return &p.background;
  if (name == "board") return &p.board;
  if (name == "text") return &p.text;
  return nullptr;
}

std::set<int> NamesOf(const std::vector<Row>& rows) {
  std::set<int> names;
  for (const Row& r : rows) names.insert(static_cast<int>(r.data.blockColorName));
  return names;
}

void Fill(const std::vector<Row>& rows, std::vector<colorData>& square, std::vector<colorData>& hex,
          std::vector<Engine::SpriteMarking>& markings) {
  for (const Row& r : rows) {
    square.push_back(r.data);
    colorData h = r.data;
    h.Sprite = r.hexSprite;
    hex.push_back(h);
    markings.push_back(r.marking);
  }
}
}  // namespace

std::vector<std::string> Palette::SpriteTable(bool hexagonal) const {
  std::vector<std::string> table;
  for (bool darkTheme : {true, false})
    for (const colorData& d : Entries(darkTheme, hexagonal)) table.push_back(d.Sprite);
  return table;
}

const std::vector<colorData>& Palette::Entries(bool darkTheme, bool hexagonal) const {
  if (hexagonal) return darkTheme ? hexDark : hexLight;
  return darkTheme ? dark : light;
}

std::optional<Palette> ParsePalette(const std::string& text, const std::string& sourceName) {
  Palette palette;
  std::vector<Row> rows[2];                 // [0] dark, [1] light
  std::set<std::string> surfacesSeen[2];
  std::set<std::string> spriteNames;
  const std::vector<TsvLine> lines = ReadTsvLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TsvLine& line = lines[i];
    const std::string where = sourceName + ":" + std::to_string(line.number) + ": ";
    const std::vector<std::string>& f = line.fields;
    if (i == 0 && f[0] == "kind") continue;
    if (i == 0) Engine::Log::Error(where + "no header line; reading it as data");
    auto refuse = [&](const std::string& why) { Engine::Log::Error(where + why + "; line skipped"); };

    if (f[0] == "piece") {
      if (f.size() != 8) {
        refuse("a piece line has 8 fields, this one " + std::to_string(f.size()));
        continue;
      }
      Row row;
      bool dark = true;
      if (!ParseBlockColorName(f[1].c_str(), row.data.blockColorName)) {
        refuse("unknown colour name \"" + f[1] + "\"");
        continue;
      }
      if (!ParseTheme(f[2], dark)) {
        refuse("theme \"" + f[2] + "\" is neither dark nor light");
        continue;
      }
      if (!ParseHexColor(f[3], row.data.color)) {
        refuse("colour \"" + f[3] + "\" is not #RRGGBB or #RRGGBBAA");
        continue;
      }
      if (!IsValidResourceName(f[4]) || !IsValidResourceName(f[5]) || !IsValidResourceName(f[6])) {
        refuse("sprite and effect names must not contain spaces");
        continue;
      }
      if (!Engine::ParseSpriteMarking(f[7], row.marking)) {
        refuse("unknown marking \"" + f[7] + "\"");
        continue;
      }
      std::vector<Row>& theme = rows[dark ? 0 : 1];
      if (std::any_of(theme.begin(), theme.end(), [&](const Row& r) { return r.data.blockColorName == row.data.blockColorName; })) {
        refuse(f[1] + " already has a " + f[2] + " line");
        continue;
      }
      if (f[4] == f[5]) {
        refuse("the square and the hexagonal sprite need different names");
        continue;
      }
      if (spriteNames.count(f[4]) || spriteNames.count(f[5])) {
        refuse("sprite " + (spriteNames.count(f[4]) ? f[4] : f[5]) + " is already used by another line");
        continue;
      }
      spriteNames.insert(f[4]);
      spriteNames.insert(f[5]);
      row.data.SpriteColor = kCellTint;
      row.data.Sprite = f[4];
      row.hexSprite = f[5];
      row.data.Particle = f[6];
      theme.push_back(std::move(row));
    } else if (f[0] == "surface") {
      if (f.size() != 4) {
        refuse("a surface line has 4 fields, this one " + std::to_string(f.size()));
        continue;
      }
      ThemeColorsPair* pair = SurfaceOf(palette, f[1]);
      bool dark = true;
      Engine::Color color;
      if (!pair) {
        refuse("unknown surface \"" + f[1] + "\"");
        continue;
      }
      if (!ParseTheme(f[2], dark)) {
        refuse("theme \"" + f[2] + "\" is neither dark nor light");
        continue;
      }
      if (!ParseHexColor(f[3], color)) {
        refuse("colour \"" + f[3] + "\" is not #RRGGBB or #RRGGBBAA");
        continue;
      }
      if (!surfacesSeen[dark ? 0 : 1].insert(f[1]).second) {
        refuse(f[1] + " already has a " + f[2] + " line");
        continue;
      }
      (dark ? pair->dark : pair->light) = color;
    } else {
      refuse("unknown kind \"" + f[0] + "\" (piece or surface)");
    }
  }

  const std::string unusable = sourceName + ": unusable palette: ";
  bool ok = true;
  if (rows[0].empty()) Engine::Log::Error(unusable + "no piece colour"), ok = false;
  if (NamesOf(rows[0]) != NamesOf(rows[1]))
    Engine::Log::Error(unusable + "the dark and light themes do not have the same colours"), ok = false;
  for (int t = 0; t < 2; ++t)
    for (const char* s : kSurfaces)
      if (!surfacesSeen[t].count(s))
        Engine::Log::Error(unusable + "no " + s + " colour for the " + (t == 0 ? "dark" : "light") + " theme"), ok = false;
  if (ColorsEqual(palette.emptyCell.dark, kCellTint) || ColorsEqual(palette.emptyCell.light, kCellTint))
    Engine::Log::Error(unusable + "an empty-cell colour equals the cell tint, so placed cells would read as empty"), ok = false;
  if (!ok) return std::nullopt;

  for (auto& theme : rows)
    std::stable_sort(theme.begin(), theme.end(), [](const Row& a, const Row& b) {
      return static_cast<int>(a.data.blockColorName) < static_cast<int>(b.data.blockColorName);
    });
  Fill(rows[0], palette.dark, palette.hexDark, palette.darkMarkings);
  Fill(rows[1], palette.light, palette.hexLight, palette.lightMarkings);
  return palette;
}

Palette BuiltInPalette() {
  std::optional<Palette> p = ParsePalette(BuiltInPaletteText(), "built-in palette");
  return p ? *p : Palette{};
}

Palette LoadPalette(const std::string& path) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    Engine::Log::Error("cannot read the palette " + path + "; using the built-in one");
    return BuiltInPalette();
  }
  if (std::optional<Palette> p = ParsePalette(text, path)) return *p;
  Engine::Log::Error("the palette " + path + " cannot be used; using the built-in one");
  return BuiltInPalette();
}

const Palette& GamePalette() {
  static const Palette palette = [] {
    Palette p = LoadPalette(AssetPath("palette.tsv"));
    RegisterPaletteSprites(p);
    RegisterInterfaceSprites();
    return p;
  }();
  return palette;
}

}  // namespace Zorvik::Plenthor::Content
