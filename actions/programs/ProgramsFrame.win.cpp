#include "actions/programs/ProgramsFrame.h"

#include "actions/programs/ProgramsCommand.h"
#include "model/ActionParams.h"
#include "services/ProcessList.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

constexpr int ProgramsBase = 50;
bool IsProgramsCode(int code) { return code > ProgramsBase && code <= ProgramsBase + 9; }

enum class TProgramsCode { CommandLine = 1, Word, Excel, StandardProgram, Applet, BrowserKey, MailKey, NewMail, TaskManager };

bool TakesSwitch(int subCode) { return subCode >= 1 && subCode <= static_cast<int>(TProgramsCode::StandardProgram); }

void SelectItem(Flat::TFlatComboBox* combo, int index) {
  combo->SetItemIndex(index >= 0 && index < combo->GetItems()->Count() ? index : -1);
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

}  // namespace

TFrameExe::TFrameExe(TComponent* AOwner) : TActionFrame(AOwner) {}

TFrameExe::~TFrameExe() = default;

void TFrameExe::Publish(TPublisher<TFrameExe>& p) {
  p.Field(L"FlatRadioButton1", &TFrameExe::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameExe::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameExe::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameExe::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameExe::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameExe::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameExe::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameExe::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TFrameExe::FlatRadioButton9);
  p.Field(L"exefile", &TFrameExe::exefile);
  p.Field(L"FlatComboBox2", &TFrameExe::FlatComboBox2);
  p.Field(L"FlatComboBox1", &TFrameExe::FlatComboBox1);
  p.Field(L"exetype", &TFrameExe::exetype);
  p.Field(L"Label1", &TFrameExe::Label1);
  p.Field(L"ChB_SwitchToLoaded", &TFrameExe::ChB_SwitchToLoaded);
  p.Field(L"browsexe", &TFrameExe::browsexe);
  p.Field(L"AddExceptProgMenu", &TFrameExe::AddExceptProgMenu);
  p.Field(L"AddExceptProgMenuOpen", &TFrameExe::AddExceptProgMenuOpen);
  p.Field(L"AddExceptProgMenuTasks", &TFrameExe::AddExceptProgMenuTasks);
  p.Handler(L"RadioClick", &TFrameExe::RadioClick);
  p.Handler(L"ControlChange", &TFrameExe::ControlChange);
  p.Handler(L"exefileKeyUp", &TFrameExe::exefileKeyUp);
  p.Handler(L"exefileButtonClick", &TFrameExe::exefileButtonClick);
  p.Handler(L"AddExceptProgMenuOpenClick", &TFrameExe::AddExceptProgMenuOpenClick);
  p.Handler(L"AddExceptProgMenuTasksClick", &TFrameExe::AddExceptProgMenuTasksClick);
}

void TFrameExe::Use(const TActionServices& services) {
  processes_ = services.Processes ? &services.Processes->GetProcesses() : nullptr;
}

Flat::TFlatRadioButton* TFrameExe::radio(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                            FlatRadioButton4, FlatRadioButton5, FlatRadioButton6,
                                            FlatRadioButton7, FlatRadioButton8, FlatRadioButton9};
  return subCode >= 1 && subCode <= 9 ? radios[subCode - 1] : nullptr;
}

int TFrameExe::checkedSubCode() const {
  for (int sub = 1; sub <= 9; ++sub)
    if (radio(sub)->GetChecked()) return sub;
  return 0;
}

void TFrameExe::enableControls() {
  const int sub = checkedSubCode();
  ChB_SwitchToLoaded->SetEnabled(TakesSwitch(sub));
  exefile->SetEnabled(sub == static_cast<int>(TProgramsCode::CommandLine));
  FlatComboBox2->SetEnabled(sub == static_cast<int>(TProgramsCode::StandardProgram));
  FlatComboBox1->SetEnabled(sub == static_cast<int>(TProgramsCode::Applet));
}

void TFrameExe::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().getkey();
  const int sub = IsProgramsCode(code) ? code - ProgramsBase : 0;
  for (int s = 1; s <= 9; ++s) radio(s)->SetChecked(s == sub);
  const std::string params = sub ? Bindings().getkeydop() : std::string();
  const TProgramsParams p = ReadProgramsParams(params);
  exetype->SetItemIndex(ModeOfShowCommand(p.Show) - 1);
  exefile->SetText(sub == static_cast<int>(TProgramsCode::CommandLine) && p.Command && *p.Command != ParamAbsent
                       ? AnsiToString(*p.Command)
                       : std::wstring());
  SelectItem(FlatComboBox2, sub == static_cast<int>(TProgramsCode::StandardProgram) ? p.ListIndex : -1);
  SelectItem(FlatComboBox1, sub == static_cast<int>(TProgramsCode::Applet) ? p.ListIndex : -1);
  ChB_SwitchToLoaded->SetChecked(TakesSwitch(sub) && p.SwitchToLoaded);
  enableControls();
  filling_ = false;
  // The older plain form becomes the tagged one, once: a tagged string is kept as it is.
  if (sub && !IsParamOnAct(params)) ch();
}

void TFrameExe::ch() {
  if (filling_) return;
  const int sub = checkedSubCode();
  if (!sub) return;
  enableControls();
  TProgramsSettings s;
  s.Mode = exetype->GetItemIndex() + 1;
  if (sub == static_cast<int>(TProgramsCode::CommandLine)) s.Command = StringToAnsi(exefile->GetText());
  if (sub == static_cast<int>(TProgramsCode::StandardProgram)) s.ListIndex = FlatComboBox2->GetItemIndex();
  if (sub == static_cast<int>(TProgramsCode::Applet)) s.ListIndex = FlatComboBox1->GetItemIndex();
  s.SwitchToLoaded = ChB_SwitchToLoaded->GetEnabled() && ChB_SwitchToLoaded->GetChecked();
  Bindings().setkey(static_cast<std::uint8_t>(ProgramsBase + sub));
  Bindings().setkeydop(WriteProgramsParams(s));
}

void TFrameExe::RadioClick(TObject* Sender) {
  auto* button = dynamic_cast<Flat::TFlatRadioButton*>(Sender);
  if (!button || !button->GetChecked()) return;
  ch();
}

void TFrameExe::ControlChange(TObject*) { ch(); }

void TFrameExe::exefileKeyUp(TObject*, WORD&, TShiftState) {
  // The first letter typed goes between quotes, so a path with blanks keeps its arguments apart.
  // Only a letter: an emptied box (Backspace, Esc on its menu) stays empty, and a quote
  // typed first is the user's own.
  const std::wstring text = exefile->GetText();
  if (text.size() != 1 || text == L"\"") return;
  exefile->SetText(Quoted(text));
  exefile->SetSelStart(static_cast<int>(text.size()) + 1);
}

void TFrameExe::FillRunningPrograms() {
  if (!running_) running_ = std::make_unique<TRunningProgramsMenu>(*AddExceptProgMenuTasks);
  running_->Fill(processes_ ? *processes_ : Processes(), [this](const std::wstring& path) {
    exefile->SetText(Quoted(path));
    ch();
  });
}

void TFrameExe::exefileButtonClick(TObject*) {
  FillRunningPrograms();
  POINT at{};
  GetCursorPos(&at);
  AddExceptProgMenu->Popup(at.x, at.y);
}

void TFrameExe::AddExceptProgMenuOpenClick(TObject*) {
  if (!browsexe->Execute()) return;
  exefile->SetText(Quoted(browsexe->GetFileName()));
  ch();
}

void TFrameExe::AddExceptProgMenuTasksClick(TObject*) {}

TActionFrame* MakeProgramsFrame(TComponent* owner) { return CreateFrame<TFrameExe>(owner); }
