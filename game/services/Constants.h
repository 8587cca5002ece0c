#pragma once
// The fixed addresses the game opens: the maker's two social pages, its page of games, and this
// game's page in the store (the rating request).
namespace Zorvik::Plenthor {

struct Constants {
  static constexpr const char* FacebookURL = "https://social.example.org/zorvik.games";
  static constexpr const char* TwitterURL = "https://micro.example.org/zorvikgames";
  static constexpr const char* MoreGameURL = "https://apps.example.org/zorvik";
  static constexpr const char* PlayStoreURL = "https://play.google.com/store/apps/details?id=games.tessera.blocks";
};

}  // namespace Zorvik::Plenthor
