// The network action's settings page (codes 151-159): connect, disconnect, reconnect
// or toggle, and which dial-up entry or LAN connection, chosen from the machine's
// own lists. The executor is actions/NetworkAction.h.
#pragma once
#include <cstdint>
#include <memory>

#include "actions/ActionFrame.h"
#include "actions/network/DialUp.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatPanelUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "services/NetControl.h"
#include "vcl/StdCtrls.h"

class ITexts;

class TFrameNet : public TActionFrame {
  QORN_CLASS(TFrameNet, TActionFrame)
 public:
  explicit TFrameNet(TComponent* AOwner) : TActionFrame(AOwner) {}

  void Use(const TActionServices& services) override { texts_ = services.Texts; }
  // Where the lists come from: the machine's own unless a test gives stand-ins
  // (before check()).
  void UseSources(std::unique_ptr<IDialUp> dialUp, TNetSharingManagerFactory lan) {
    dialUp_ = std::move(dialUp);
    lan_ = std::move(lan);
  }
  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 151 connect
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 152 disconnect
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 153 reconnect
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;  // 154 toggle
  TLabel* Label1 = nullptr;
  Flat::TFlatComboBox* FlatComboBox1 = nullptr;         // the dial-up entries
  Flat::TFlatRadioButton* FlatRadioButton11 = nullptr;  // a dial-up entry
  TLabel* Label2 = nullptr;
  Flat::TFlatComboBox* FlatComboBox2 = nullptr;         // the LAN connections
  Flat::TFlatRadioButton* FlatRadioButton12 = nullptr;  // a LAN connection
  Flat::TFlatPanel* WarningPanel = nullptr;
  TLabel* WarningLabel = nullptr;

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton11Click(TObject* Sender);
  void FlatRadioButton12Click(TObject* Sender);
  void FlatComboBox1Change(TObject* Sender);
  void FlatComboBox2Change(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameNet>& p);
  void radioClick(int subCode, Flat::TFlatRadioButton* radio);
  // Writes the chosen name and kind while the binding is one of this page's.
  void setdop();
  void listDialUp();
  void listLan();

  const ITexts* texts_ = nullptr;
  std::unique_ptr<IDialUp> dialUp_;
  TNetSharingManagerFactory lan_ = CreateSystemNetSharingManager;
  bool filling_ = false;
};
