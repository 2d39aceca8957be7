#include <gtest/gtest.h>

#include "vcl/HelpNames.h"

TEST(HelpNames, OnlyCompiledHelpFilesWhateverTheCase) {
  struct Case {
    const wchar_t* file;
    bool chm;
  };
  const Case cases[] = {
      {L"C:\\Qorn\\Help_ru.chm", true}, {L"Help_ru.CHM", true},       {L"help.Chm", true},
      {L"help.hlp", false},             {L"help.chm.txt", false},     {L"C:\\a.chm\\help", false},
      {L"", false},                     {L"chm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsChmFile(c.file), c.chm) << c.file;
}

TEST(HelpNames, TopicsGetTheirPageExtension) {
  struct Case {
    const wchar_t* topic;
    const wchar_t* page;
  };
  const Case cases[] = {
      {L"about", L"about.htm"},         {L"using.html", L"using.html"}, {L"using.htm", L"using.htm"},
      {L"Using.HTML", L"Using.HTML"},   {L"keys.txt", L"keys.txt.htm"}, {L"", L".htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(TopicPage(c.topic), c.page) << c.topic;
  EXPECT_EQ(TopicLocation(L"C:\\Qorn\\Help_ru.chm", L"about"), L"C:\\Qorn\\Help_ru.chm::/about.htm");
}

TEST(HelpNames, KeywordsAndTheViewersOwnString) {
  EXPECT_EQ(KeywordOfHelpString(L"ChmHtmlHelp:  using  "), L"using");
  EXPECT_EQ(KeywordOfHelpString(L"ChmHtmlHelp: a: b"), L"a: b") << "after the first colon";
  EXPECT_EQ(KeywordOfHelpString(L" plain "), L"plain");
  EXPECT_EQ(SelectViewerString({L"WinHelp: x", L"ChmHtmlHelp: x"}, L"ChmHtmlHelp"), 1);
  EXPECT_EQ(SelectViewerString({L"WinHelp: x", L": x"}, L"ChmHtmlHelp"), 0) << "none: the first";
  EXPECT_EQ(SelectViewerString({}, L"ChmHtmlHelp"), 0);
}

TEST(HelpNames, AFileWithoutFolderLiesBesideTheProgram) {
  EXPECT_EQ(HelpFileBesideProgram(L"Help_ru.chm", L"C:\\Qorn\\"), L"C:\\Qorn\\Help_ru.chm");
  EXPECT_EQ(HelpFileBesideProgram(L"Help_ru.chm", L"C:\\Qorn"), L"C:\\Qorn\\Help_ru.chm");
  EXPECT_EQ(HelpFileBesideProgram(L"D:\\h.chm", L"C:\\Qorn\\"), L"D:\\h.chm");
  EXPECT_EQ(HelpFileBesideProgram(L"", L"C:\\Qorn\\"), L"");
}
