#pragma once
// The tray of three upcoming pieces: the weighted draw pool, dealing, refilling by the screen's
// policy, recording the tray in the game document, restoring it, and starting a game over.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/XmlDocument.h"

namespace Zorvik::Plenthor {

class BlockTrayManager : public Engine::Component {
public:
  static inline Engine::Handle<BlockTrayManager> instance;

  Engine::Handle<Engine::Object> blockContainer;      // "NextBlocks-Container": slots 1..3 are children 0..2
  std::vector<Engine::Handle<Engine::Object>> blockList;  // the piece templates, in order
  std::vector<int> ProbabilityPool;
  float blockTransitionTime = 0.5f;

  void Awake() override;
  void Start() override;
  void RemapReferences(const Engine::CloneMap& map) override;

  void FillProbabilityPool();
  static void ShuffleGenericList(std::vector<int>& list);
  void startGame();
  void OnPlacingBlock();
  void swapObject(Engine::Object* parentBlock, Engine::Object* blockToTansit);
  void SpawnSuggetedBlocks();
  // Deals the pieces `doc` names into their slots; a name no template has is logged and its slot
  // left empty. How many pieces were dealt.
  int RestoreHand(const Engine::XmlDocument& doc, const char* source);
  Engine::Routine UpdateBlocksInCurrentMoveData();
  void ResetGame();

  // The slot object for slot 1..3, or null; the piece in it, or null.
  Engine::Object* Slot(int s) const;
  Engine::Object* PieceIn(int s) const;
  // The template whose name is `name` once any "(Clone)" is removed, or null.
  Engine::Object* FindTemplate(const std::string& name) const;
  // Checks the template data against what the mode needs; false (with an error line naming the
  // template) when it cannot make a game.
  bool ValidateTemplates() const;

  static std::string StripClone(std::string name);
  // A piece at rest in its slot, as the tray deals it: at 0.6 of its size, 60 units below the
  // slot's centre.
  static void RestInSlot(Engine::Object* piece);

private:
  Engine::Object* Draw() const;
  Engine::Object* MakePiece(int s, Engine::Object* templ);
  void DealHand();
  void SlideTrayIn();
  void SlidePieceIn(Engine::Object* piece);
  void ClearSlots();
  std::string SlotName(int s) const;
  std::string ScreenName() const;

  bool refused_ = false;     // the template data cannot make a game: nothing is dealt
  bool restKnown_ = false;   // the tray's resting x, taken before its first slide
  float restX_ = 0;
};

}  // namespace Zorvik::Plenthor
