#pragma once
// The buttons that open the maker's fixed pages. Each attaches its click handler to its button
// when it starts; a click that passes the input gate sounds and opens the page.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Zorvik::Plenthor {

class LinkButton : public Engine::Component {
public:
  void Start() override;
  void RemapReferences(const Engine::CloneMap& map) override;
  void OnLinkButtonPressed();

protected:
  virtual Engine::Handle<Engine::Button>& Target() = 0;
  virtual const char* Address() const = 0;
  virtual const char* HandlerName() const = 0;
};

class FacebookButton final : public LinkButton {
public:
  Engine::Handle<Engine::Button> btnfacebook;

protected:
  Engine::Handle<Engine::Button>& Target() override { return btnfacebook; }
  const char* Address() const override;
  const char* HandlerName() const override { return "OnFacebookButtonPressed"; }
};

class TwitterButton final : public LinkButton {
public:
  Engine::Handle<Engine::Button> btnTwitter;

protected:
  Engine::Handle<Engine::Button>& Target() override { return btnTwitter; }
  const char* Address() const override;
  const char* HandlerName() const override { return "OnTwitterButtonPressed"; }
};

class MoreGameButton final : public LinkButton {
public:
  Engine::Handle<Engine::Button> btnMoreGame;

protected:
  Engine::Handle<Engine::Button>& Target() override { return btnMoreGame; }
  const char* Address() const override;
  const char* HandlerName() const override { return "OnMoreGameButtonPressed"; }
};

}  // namespace Zorvik::Plenthor
