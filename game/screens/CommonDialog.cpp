/*
 * Both buttons run the root's back action, which acts on the top screen of the stack, so this
 * dialog must be the top one.
 */
#include "game/screens/CommonDialog.h"

#include "engine/core/Object.h"
#include "game/screens/ButtonGate.h"
#include "game/screens/GameController.h"

namespace Zorvik::Plenthor {

void CommonDialog::RemapReferences(const Engine::CloneMap& map) { map.Remap(MessageText); }

void CommonDialog::OnCloseButtonPressed() { Close(); }

void CommonDialog::OnOkButtonPressed() { Close(); }

void CommonDialog::Close() {
  // Tested first, so a refused press neither clicks nor goes back.
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  if (GameController* root = GameController::instance.Get()) root->OnCloseButtonPressed();
  if (InputManager* gate = InputManager::instance.Get()) gate->AddButtonTouchEffect();
}

}  // namespace Zorvik::Plenthor
