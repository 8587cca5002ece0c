#pragma once
// The generic dialog: a message and a button or two that close it through the back action,
// followed by the input gate's own click.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace Zorvik::Plenthor {

class CommonDialog : public Engine::Component {
public:
  Engine::Handle<Engine::Text> MessageText;

  void RemapReferences(const Engine::CloneMap& map) override;

  void OnCloseButtonPressed();
  void OnOkButtonPressed();

private:
  void Close();
};

}  // namespace Zorvik::Plenthor
