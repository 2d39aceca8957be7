// The ignored programs page on its own, over settings lists of its own: a program
// chosen in the open dialog (answered by the test's dialog service) is stored and
// shown, deleting it empties the list, and its texts keep the main window's
// language keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/IgnoredProgramsFrame.h"
#include "model/ExtSettings.h"
#include "testing/RecordedMessages.h"
#include "vcl/Dialogs.h"
#include "vcl/System.h"

namespace {
namespace fs = std::filesystem;

std::wstring WindowsFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
  return std::wstring(buffer, n);
}

struct IgnoredProgramsFrameOnItsOwn : ::testing::Test {
  TLanguage language{fs::path(QORN_SOURCE_DIR) / "data" / "lang"};
  TExtSettings ext;
  qorn::testing::TRecordedMessages answers;
  TDialogServiceOverride useAnswers{answers};
  std::unique_ptr<TForm> form;
  TIgnoredProgramsFrame* frame = nullptr;  // the form's

  void SetUp() override {
    ASSERT_TRUE(language.SetLanguage(L"English"));
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 900, 480);
    frame = CreateFrame<TIgnoredProgramsFrame>(form.get());
    frame->SetParent(form.get());
    frame->SetAlign(alClient);
    TPageServices services;
    services.Language = &language;
    services.ExtSettings = &ext;
    frame->Use(services);
  }
  TListItems& rows() const { return *frame->ListExceptProgs->GetItems(); }
};

TEST_F(IgnoredProgramsFrameOnItsOwn, AChosenProgramIsStoredAndShownAndDeletedAgain) {
  const std::wstring notepad = WindowsFolder() + L"\\notepad.exe";
  answers.files = {notepad};
  frame->AddExceptProgMenuOpenClick(frame->AddExceptProgMenuOpen);
  EXPECT_EQ(ext.IgnoredPrograms, std::vector<std::string>{StringToAnsi(notepad)});
  EXPECT_TRUE(ext.IgnoredProgramsInUse);
  ASSERT_EQ(rows().Count(), 1);
  EXPECT_EQ(rows().Item(0)->SubItems()->Get(0), notepad);

  frame->ListExceptProgs->SetItemIndex(0);
  frame->DelExceptProgClick(frame->DelExceptProg);
  EXPECT_EQ(rows().Count(), 0);
  EXPECT_TRUE(ext.IgnoredPrograms.empty());
  EXPECT_FALSE(ext.IgnoredProgramsInUse);
}

TEST_F(IgnoredProgramsFrameOnItsOwn, ItsTextsTranslateUnderTheMainWindowsKeys) {
  for (const wchar_t* name : {L"Russian", L"English"}) {
    ASSERT_TRUE(language.SetLanguage(name));
    TranslateComponents(language, *frame);
    EXPECT_EQ(frame->AddExceptProg->GetCaption(), language.GetLngString(L"MainForm.AddExceptProg", L"?"));
    EXPECT_EQ(frame->DelExceptProg->GetCaption(), language.GetLngString(L"MainForm.DelExceptProg", L"?"));
    EXPECT_EQ(frame->LExceptInfo->GetCaption(), language.GetLngString(L"MainForm.LExceptInfo", L"?"));
  }
}

}  // namespace
