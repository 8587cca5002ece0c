#pragma once
// The move on the play screen: the pointer picks a tray piece up, the piece follows it, the cells
// where it would land are tinted, and the release places it (the placement sequence: fill, clear,
// refill, snapshot, the no-fit test, the move count), discards it into the trash or sends it back
// to its slot. The controller (GamePlay) owns one and hands it the pointer; the move reads the
// controller's resources (colours, sounds) and runs its sequences on the controller.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/flow/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class Object;
class CloneMap;
}  // namespace Engine

namespace Zorvik::Plenthor {

class Block;
class GamePlay;

class BlockMove {
public:
  void OnPointerDown(GamePlay& play, Engine::PointerEventData& eventData);
  void OnDrag(GamePlay& play, const Engine::PointerEventData& eventData);
  void OnPointerUp(GamePlay& play, Engine::PointerEventData& eventData);
  // Ends a drag that lost its pointer: the piece goes back to its slot and is let go, so that no
  // later tap drops it where it hovered. A placement already under way is left alone.
  void EndDrag(GamePlay& play);

  void CheckForHintBlocks(GamePlay& play, Engine::Object* cell);
  void ResetBlockColor(const GamePlay& play);
  // Whether the selected piece fits with its anchor on `cell`.
  bool CheckForEmptyBlocks(Engine::Object* cell) const;
  // The same for any piece, so that a test of the tray's pieces leaves the dragged one alone.
  static bool CheckForEmptyBlocks(Engine::Object* cell, const Block& piece);
  Engine::Routine PlaceObject(GamePlay* play, Engine::Handle<Engine::Object> cell);

  bool BlockSelected() const { return blockSelected_; }
  Engine::Object* SelectedObject() const { return SelectedObject_.Get(); }
  Engine::Object* LastCheckedBlock() const { return LastCheckedBlock_.Get(); }
  const std::vector<Engine::Handle<Engine::Image>>& HintColorBlocks() const { return hintColorBlocks_; }
  // The cells tinted as the hint, as (row, column).
  std::vector<std::pair<int, int>> HintCells() const;

  void RemapReferences(const Engine::CloneMap& map);

  static constexpr const char* kPlaceRoutine = "PlaceObject";
  // A held piece rides above the finger, so the player sees it and the hint under it: the world
  // offset from the finger to the piece's origin.
  static Engine::Vec2 HeldLift(const Engine::Object& piece);

private:
  void MoveToPointer(Engine::Object* piece, Engine::Vec2 screen) const;
  static void ReturnToTray(Engine::Object* piece);
  void Discard(GamePlay& play, Engine::Object* piece);

  bool blockSelected_ = false;
  Engine::Handle<Engine::Object> SelectedObject_;
  Engine::Handle<Engine::Object> LastCheckedBlock_;
  std::vector<Engine::Handle<Engine::Image>> hintColorBlocks_;
  std::vector<int> hintTargets_;  // the cells of the last hint looked at
};

}  // namespace Zorvik::Plenthor
