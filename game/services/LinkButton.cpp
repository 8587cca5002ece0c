/*
 * One base class carries the binding, the remapping and the press for three buttons, which differ
 * only in what Target, Address and HandlerName return.
 */
#include "game/services/LinkButton.h"

#include "engine/core/Object.h"
#include "game/screens/ButtonGate.h"
#include "game/services/Constants.h"
#include "game/services/WebLink.h"

namespace Zorvik::Plenthor {

// Target returns a reference to the subclass's own handle, so the remap changes that field itself.
void LinkButton::RemapReferences(const Engine::CloneMap& map) { map.Remap(Target()); }

void LinkButton::Start() {
  if (Engine::Button* button = Target().Get()) button->Bind(HandlerName(), this, &LinkButton::OnLinkButtonPressed);
}

void LinkButton::OnLinkButtonPressed() {
  // A refused press leaves before the click sound.
  if (!PassInputGate(0.5f)) return;
  PlayClick();
  Plus::OpenWebAddress(Address(), HandlerName());
}

const char* FacebookButton::Address() const { return Constants::FacebookURL; }
const char* TwitterButton::Address() const { return Constants::TwitterURL; }
const char* MoreGameButton::Address() const { return Constants::MoreGameURL; }

}  // namespace Zorvik::Plenthor
