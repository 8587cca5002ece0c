/*
 * Turns palette text into a Palette and hands the game its single shared one. Each line goes to a
 * PaletteReader, which either stores it or returns a reason that is logged, so a bad line costs
 * only itself; its Finish then judges the palette as a whole, sorts the entries and fills the
 * parallel lists. Loading from a path falls back to the built-in text when the file cannot be read
 * or Finish yields nothing. The first use of the shared palette also registers the sprites.
 */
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
// One accepted piece line. `data.Sprite` holds the square sprite and `hexSprite` waits beside it
// until Fill splits the two into separate entries.
struct Row {
  colorData data;
  std::string hexSprite;
  Engine::SpriteMarking marking = Engine::SpriteMarking::None;
};

// -1 marks a character that is no hex digit; ParseHexColor refuses the text on it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" exactly.
bool ParseHexColor(const std::string& text, Engine::Color& out) {
  // Length 7 or 9 leaves three or four whole pairs after the '#', so reading `i + 1` below stays
  // inside the text.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha keeps this 1 when the text has only six digits.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // For "#FF8000" the pairs give 255, 128 and 0, so the channels become 1.0, about 0.502 and 0.
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only once every pair has parsed, so a refused text leaves `out` as it was.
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
  // The cast keeps bytes above 127, as in UTF-8 names, from turning negative where char is signed
  // and being taken for control characters.
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 127;
  });
}

// The surfaces both themes must define. "edge" is accepted by SurfaceOf but left out here, since
// Finish can derive it.
const char* const kSurfaces[] = {"emptyCell", "background", "board", "text"};

ThemeColorsPair* SurfaceOf(Palette& p, const std::string& name) {
  if (name == "emptyCell") return &p.emptyCell;
  if (name == "background") return &p.background;
  if (name == "board") return &p.board;
  if (name == "text") return &p.text;
  if (name == "edge") return &p.edge;
  return nullptr;
}

std::set<int> NamesOf(const std::vector<Row>& rows) {
  std::set<int> names;
  for (const Row& r : rows) names.insert(static_cast<int>(r.data.blockColorName));
  return names;
}

// Pushes to all three lists once per row, so index i means the same colour in each; RegisterTheme
// pairs them by that index. It appends, so the lists must start empty.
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

// Reads a palette line by line: each line either adds to it or is refused with the reason.
class PaletteReader {
public:
  // Returns an empty string when the line is accepted. Every check comes before the first insert,
  // so a refused line leaves no trace and a later good line for the same colour and theme still
  // counts.
  std::string PieceLine(const std::vector<std::string>& f) {
    if (f.size() != 8) return "a piece line has 8 fields, this one " + std::to_string(f.size());
    Row row;
    bool dark = true;
    if (!ParseBlockColorName(f[1].c_str(), row.data.blockColorName)) return "unknown colour name \"" + f[1] + "\"";
    if (!ParseTheme(f[2], dark)) return "theme \"" + f[2] + "\" is neither dark nor light";
    if (!ParseHexColor(f[3], row.data.color)) return "colour \"" + f[3] + "\" is not #RRGGBB or #RRGGBBAA";
    if (!IsValidResourceName(f[4]) || !IsValidResourceName(f[5]) || !IsValidResourceName(f[6]))
      return "sprite and effect names must not contain spaces";
    if (!Engine::ParseSpriteMarking(f[7], row.marking)) return "unknown marking \"" + f[7] + "\"";
    std::vector<Row>& theme = rows_[dark ? 0 : 1];
    if (std::any_of(theme.begin(), theme.end(), [&](const Row& r) { return r.data.blockColorName == row.data.blockColorName; }))
      return f[1] + " already has a " + f[2] + " line";
    if (f[4] == f[5]) return "the square and the hexagonal sprite need different names";
    // One set serves both themes and both shapes, because sprites are registered by name and a
    // shared name could not stand for two drawings.
    if (spriteNames_.count(f[4]) || spriteNames_.count(f[5]))
      return "sprite " + (spriteNames_.count(f[4]) ? f[4] : f[5]) + " is already used by another line";
    spriteNames_.insert(f[4]);
    spriteNames_.insert(f[5]);
    row.data.SpriteColor = kCellTint;
    row.data.Sprite = f[4];
    row.hexSprite = f[5];
    row.data.Particle = f[6];
    theme.push_back(std::move(row));
    return {};
  }

  std::string SurfaceLine(const std::vector<std::string>& f) {
    if (f.size() != 4) return "a surface line has 4 fields, this one " + std::to_string(f.size());
    ThemeColorsPair* pair = SurfaceOf(palette_, f[1]);
    bool dark = true;
    Engine::Color color;
    if (!pair) return "unknown surface \"" + f[1] + "\"";
    if (!ParseTheme(f[2], dark)) return "theme \"" + f[2] + "\" is neither dark nor light";
    if (!ParseHexColor(f[3], color)) return "colour \"" + f[3] + "\" is not #RRGGBB or #RRGGBBAA";
    // This test also records the surface, so it comes last: a line with a bad colour is not marked
    // as seen, and Finish still reports that surface as missing.
    if (!surfacesSeen_[dark ? 0 : 1].insert(f[1]).second) return f[1] + " already has a " + f[2] + " line";
    (dark ? pair->dark : pair->light) = color;
    return {};
  }

  // The palette, or nothing (with an error line per fault) when it cannot make a game.
  std::optional<Palette> Finish(const std::string& sourceName) {
    const std::string unusable = sourceName + ": unusable palette: ";
    bool ok = true;
    // Logs and carries on, so one run reports every fault instead of stopping at the first.
    const auto fault = [&](const std::string& why) {
      Engine::Log::Error(unusable + why);
      ok = false;
    };
    if (rows_[0].empty()) fault("no piece colour");
    // With duplicates already refused per theme, equal name sets also mean equal lengths, so after
    // sorting dark[i] and light[i] are the same colour.
    if (NamesOf(rows_[0]) != NamesOf(rows_[1])) fault("the dark and light themes do not have the same colours");
    for (int t = 0; t < 2; ++t)
      for (const char* s : kSurfaces)
        if (!surfacesSeen_[t].count(s)) fault(std::string("no ") + s + " colour for the " + (t == 0 ? "dark" : "light") + " theme");
    // An emptyCell of "#FFFFFF" parses to (1, 1, 1, 1), which is kCellTint, and is refused here.
    if (ColorsEqual(palette_.emptyCell.dark, kCellTint) || ColorsEqual(palette_.emptyCell.light, kCellTint))
      fault("an empty-cell colour equals the cell tint, so placed cells would read as empty");
    if (!ok) return std::nullopt;
    // The edge is optional: without one a quiet button is edged in the text colour.
    if (!surfacesSeen_[0].count("edge")) palette_.edge.dark = palette_.text.dark;
    if (!surfacesSeen_[1].count("edge")) palette_.edge.light = palette_.text.light;

    for (auto& theme : rows_)
      std::stable_sort(theme.begin(), theme.end(), [](const Row& a, const Row& b) {
        return static_cast<int>(a.data.blockColorName) < static_cast<int>(b.data.blockColorName);
      });
    Fill(rows_[0], palette_.dark, palette_.hexDark, palette_.darkMarkings);
    Fill(rows_[1], palette_.light, palette_.hexLight, palette_.lightMarkings);
    return palette_;
  }

private:
  Palette palette_;
  std::vector<Row> rows_[2];  // [0] dark, [1] light
  std::set<std::string> surfacesSeen_[2];
  std::set<std::string> spriteNames_;
};
}  // namespace

std::vector<std::string> Palette::SpriteTable(bool hexagonal) const {
  std::vector<std::string> table;
  // Dark entries come first: with 7 colours, light entry 2 sits at index 9. Swapping the themes
  // would renumber the table.
  for (bool darkTheme : {true, false})
    for (const colorData& d : Entries(darkTheme, hexagonal)) table.push_back(d.Sprite);
  return table;
}

const std::vector<colorData>& Palette::Entries(bool darkTheme, bool hexagonal) const {
  if (hexagonal) return darkTheme ? hexDark : hexLight;
  return darkTheme ? dark : light;
}

std::optional<Palette> ParsePalette(const std::string& text, const std::string& sourceName) {
  PaletteReader reader;
  const std::vector<TsvLine> lines = ReadTsvLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TsvLine& line = lines[i];
    const std::string where = sourceName + ":" + std::to_string(line.number) + ": ";
    const std::vector<std::string>& f = line.fields;
    // Only the first line may be a header; a "kind" line further down is refused as an unknown
    // kind.
    if (i == 0 && f[0] == "kind") continue;
    if (i == 0) Engine::Log::Error(where + "no header line; reading it as data");
    std::string refused;
    if (f[0] == "piece")
      refused = reader.PieceLine(f);
    else if (f[0] == "surface")
      refused = reader.SurfaceLine(f);
    else
      refused = "unknown kind \"" + f[0] + "\" (piece or surface)";
    if (!refused.empty()) Engine::Log::Error(where + refused + "; line skipped");
  }
  return reader.Finish(sourceName);
}

// Should the built-in text itself be refused, the result is a Palette with no entries.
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
  // The initializer runs once, on the first call. It registers from the local `p` rather than
  // through RegisterGameSprites, which calls GamePalette and would re-enter this initialization
  // before it has finished.
  static const Palette palette = [] {
    Palette p = LoadPalette(AssetPath("palette.tsv"));
    RegisterPaletteSprites(p);
    RegisterInterfaceSprites();
    return p;
  }();
  return palette;
}

}  // namespace Zorvik::Plenthor::Content
