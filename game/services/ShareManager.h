#pragma once
// Sharing: the picture of the last ended game, or a short invitation with a store address.
// Both go to the platform's share sheet; on the desktop, which has none, the picture is saved in
// the pictures folder and the text put on the clipboard, and a short toast says so.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/media/Picture.h"

namespace Zorvik::Plus {

class ShareManager : public Engine::Component {
public:
  static inline Engine::Handle<ShareManager> instance;

  // The picture last handed to the share sheet.
  std::shared_ptr<const Engine::Picture> image;
  // The store's address of an app's page, ending in the query "id=" the app's id completes.
  std::string url = "https://play.example.org/store/apps/details?id=";
  // The app the invitation recommends: another of the maker's.
  std::string AppID = "com.zorvik.hexaflow";

  static constexpr double kToastSeconds = 2.5;

  void Awake() override;
  void OnDestroy() override;

  void ShareImg();
  void ShareString();

  // The invitation: ShareMsg, two spaces, then the address (url, AppID and the campaign tag) when
  // both settings pass their checks; ShareMsg alone otherwise.
  std::string InvitationText() const;
  // An absolute https address with a host, of address characters only, ending in "?id=" or "&id=".
  static bool IsStoreAddress(const std::string& address);
  // Letters, digits, dots and underscores; not empty.
  static bool IsAppId(const std::string& id);

  // The toast on show, or empty.
  std::string ToastText() const;

private:
  void ShowToast(const std::string& text);
  Engine::Handle<Engine::Object> toast_;
};

}  // namespace Zorvik::Plus
