#include "core/mainwindow/PopupConnection.h"

#include "core/keys/KeyEngine.h"
#include "core/language/Language.h"
#include "core/mainwindow/PageServices.h"
#include "displays/Popup.h"

void ConnectPopup(TPopupForm& popup, const TPageServices& services) {
  popup.LanguageText = [language = services.Language](const std::string& key, const std::wstring& fallback) {
    return language ? language->GetLngString(std::wstring(key.begin(), key.end()), fallback) : fallback;
  };
  popup.FullScreenInFront = [engine = services.Engine] { return engine && engine->isfullscreen(); };
  popup.SkinsFolder = (*services.SkinFolder / "Popup").wstring() + L"\\";
  popup.ReadChosenSkin();
}
