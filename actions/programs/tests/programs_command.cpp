// Reading a Programs binding: command lines split as the shell must get them, both
// parameter forms, and the list entries.
#include <gtest/gtest.h>

#include "actions/programs/ProgramsCommand.h"

namespace {

struct SplitCase {
  const char* command;
  const char* program;
  const char* arguments;
};

TEST(ProgramsCommand, SplitsTheProgramFromItsArguments) {
  const SplitCase cases[] = {
      // A quoted program keeps its quotes; the arguments keep their leading blank.
      {R"("C:\Program Files\a.exe" -x "y z")", R"("C:\Program Files\a.exe")", R"( -x "y z")"},
      {R"("C:\a.exe"/s)", R"("C:\a.exe")", "/s"},
      // Unquoted: the whole command is the program, blanks and all.
      {R"(C:\Program Files\a.exe -x)", R"(C:\Program Files\a.exe -x)", ""},
      // A closing quote only at the very end, or none at all: the whole command.
      {R"("C:\a b\c.exe")", R"("C:\a b\c.exe")", ""},
      {R"("C:\a b\c.exe -x)", R"("C:\a b\c.exe -x)", ""},
      {R"("")", R"("")", ""},
      {R"(" ")", R"(" ")", ""},
      {R"("" x)", R"("")", " x"},
      // One character, or nothing, is no program.
      {"\"", "", ""},
      {"a", "", ""},
      {"", "", ""},
      {"ab", "ab", ""},
  };
  for (const auto& c : cases) {
    const TCommandLine line = SplitCommandLine(c.command);
    EXPECT_EQ(line.Program, c.program) << c.command;
    EXPECT_EQ(line.Arguments, c.arguments) << c.command;
  }
}

TEST(ProgramsCommand, TheShellGetsTheProgramWithoutItsQuotes) {
  EXPECT_EQ(UnquotedProgram(R"("C:\a b\c.exe")"), R"(C:\a b\c.exe)");
  EXPECT_EQ(UnquotedProgram(R"(C:\a.exe)"), R"(C:\a.exe)");
  EXPECT_EQ(UnquotedProgram(R"("C:\a.exe)"), R"("C:\a.exe)") << "an unpaired quote is part of the name";
  EXPECT_EQ(UnquotedProgram(R"("")"), "");
  EXPECT_EQ(UnquotedProgram("\""), "\"");
}

TEST(ProgramsCommand, AddressesBareNamesAndShellObjectsAreNoPathsToCheck) {
  const std::pair<const wchar_t*, TProgramTarget> cases[] = {
      {LR"(C:\Windows)", TProgramTarget::Path},
      {LR"(C:\tools\x.exe)", TProgramTarget::Path},
      {L"C:x.exe", TProgramTarget::Path},  // a drive's current folder
      {LR"(\\server\share\x.exe)", TProgramTarget::Path},
      {LR"(tools\x.exe)", TProgramTarget::Path},
      {L"./x.exe", TProgramTarget::Path},
      {L"mailto:", TProgramTarget::Address},
      {L"mailto:anna@example.org", TProgramTarget::Address},
      {L"https://example.org/a:b", TProgramTarget::Address},
      {L"ms-settings:display", TProgramTarget::Address},
      {L"steam://rungameid/10", TProgramTarget::Address},
      {L"x-qorn.test+1:go", TProgramTarget::Address},
      {L"1abc:x", TProgramTarget::Path},    // a scheme begins with a letter
      {L"a b:x", TProgramTarget::Path},     // and has no blank
      {LR"(dir\a:b)", TProgramTarget::Path},  // a folder before the colon
      {L"notepad.exe", TProgramTarget::BareName},
      {L"notepad", TProgramTarget::BareName},
      {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", TProgramTarget::ShellObject},
      {LR"(::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\::{21EC2020-3AEA-1069-A2DD-08002B30309D})",
       TProgramTarget::ShellObject},
  };
  for (const auto& [program, target] : cases)
    EXPECT_EQ(ProgramTargetOf(program), target) << testing::PrintToString(std::wstring(program));
}

struct ParamsCase {
  const char* params;
  TShowCommand show;
  const char* command;  // nullptr: no command line
  int index;
  bool switchToLoaded;
};

TEST(ProgramsCommand, ReadsBothParameterForms) {
  const ParamsCase cases[] = {
      {"exectype:1;exectype|exefile:\"C:\\a.exe\" -x;exefile|switchtoloaded:1;switchtoloaded|", ShowMaximized,
       "\"C:\\a.exe\" -x", -1, true},
      {"exectype:2;exectype|exefile:x;exefile|", ShowMinimized, "x", -1, false},
      {"exectype:3;exectype|execombo:4;execombo|", ShowMinNoActive, nullptr, 4, false},
      // Any mode that is not 1, 2 or 3 (a letter, none, 4, 12) shows the window normally.
      {"exectype:x;exectype|exefile:a.exe;exefile|", ShowNormal, "a.exe", -1, false},
      {"exectype:12;exectype|execombo:x;execombo|", ShowNormal, nullptr, -1, false},
      {"exefile:a.exe;exefile|switchtoloaded:yes;switchtoloaded|", ShowNormal, "a.exe", -1, false},
      {"exectype:;exectype|execombo:-3;execombo|", ShowNormal, nullptr, -3, false},
      // The older plain form: the mode digit, then the command or the index.
      {"1C:\\x y\\a.exe", ShowMaximized, "C:\\x y\\a.exe", -1, false},
      {"32", ShowMinNoActive, "2", 2, false},
      {"x\"C:\\a.exe\"", ShowNormal, "\"C:\\a.exe\"", -1, false},
      {"4", ShowNormal, "", -1, false},
      {"", ShowNormal, "", -1, false},
  };
  for (const auto& c : cases) {
    const TProgramsParams p = ReadProgramsParams(c.params);
    EXPECT_EQ(p.Show, c.show) << c.params;
    ASSERT_EQ(p.Command.has_value(), c.command != nullptr) << c.params;
    if (c.command) {
      EXPECT_EQ(*p.Command, c.command) << c.params;
    }
    EXPECT_EQ(p.ListIndex, c.index) << c.params;
    EXPECT_EQ(p.SwitchToLoaded, c.switchToLoaded) << c.params;
  }
}

TEST(ProgramsCommand, ListsEndAtTheirLastEntry) {
  EXPECT_EQ(StandardProgramAt(0), "notepad.exe");
  EXPECT_EQ(StandardProgramAt(6), "regedit.exe");
  EXPECT_EQ(ControlPanelAppletAt(0), "timedate.cpl");
  EXPECT_EQ(ControlPanelAppletAt(8), "inetcpl.cpl");
  for (int outside : {-1, 7, 255, -2147483647 - 1}) EXPECT_FALSE(StandardProgramAt(outside)) << outside;
  for (int outside : {-1, 9, 1000}) EXPECT_FALSE(ControlPanelAppletAt(outside)) << outside;
}

TEST(ProgramsCommand, OfficeProgramsSitInTheFolderTheRegistryNames) {
  const auto word = OfficeAppOf(2);
  ASSERT_TRUE(word);
  EXPECT_EQ(word->ProgramFile, "WINWORD.exe");
  EXPECT_EQ(OfficeAppOf(3)->ProgramFile, "EXCEL.exe");
  EXPECT_FALSE(OfficeAppOf(1));
  EXPECT_EQ(OfficeProgramPath("C:\\Office\\", "WINWORD.exe"), "C:\\Office\\WINWORD.exe");
  EXPECT_EQ(OfficeProgramPath("C:\\Office", "WINWORD.exe"), "C:\\Office\\WINWORD.exe") << "a folder without its backslash";
  EXPECT_EQ(FolderOfFile("C:\\dir\\a.exe"), "C:\\dir\\");
  EXPECT_EQ(FolderOfFile("mailto:"), "") << "a URL has no folder to start in";
  EXPECT_EQ(FolderOfFile("CONTROL.EXE"), "");
  // Wide paths keep what no code page holds.
  EXPECT_EQ(OfficeProgramPath(std::wstring_view(L"C:\\\u041e\u0444\u0438\u0441"), L"EXCEL.exe"),
            L"C:\\\u041e\u0444\u0438\u0441\\EXCEL.exe");
  EXPECT_EQ(FolderOfFile(std::wstring_view(L"D:\\\u65e5\\a.doc")), L"D:\\\u65e5\\");
}

}  // namespace

namespace {

TEST(ProgramsCommand, WritesWhatTheExecutorReadsBack) {
  struct Case {
    TProgramsSettings settings;
    std::string params;
  } cases[] = {
      {TProgramsSettings{4, std::string("\"C:\\a b\\x.exe\" -y"), std::nullopt, true},
       "exectype:4;exectype|exefile:\"C:\\a b\\x.exe\" -y;exefile|switchtoloaded:1;switchtoloaded|"},
      {TProgramsSettings{1, std::nullopt, 3, false}, "exectype:1;exectype|execombo:3;execombo|"},
      {TProgramsSettings{3, std::nullopt, std::nullopt, false}, "exectype:3;exectype|"},
      // A mode the list does not have is normal.
      {TProgramsSettings{0, std::nullopt, std::nullopt, false}, "exectype:4;exectype|"},
  };
  for (const auto& c : cases) {
    const std::string written = WriteProgramsParams(c.settings);
    EXPECT_EQ(written, c.params);
    const TProgramsParams read = ReadProgramsParams(written);
    EXPECT_EQ(ModeOfShowCommand(read.Show), c.settings.Mode >= 1 && c.settings.Mode <= 4 ? c.settings.Mode : 4);
    EXPECT_EQ(read.Command, c.settings.Command);
    EXPECT_EQ(read.ListIndex, c.settings.ListIndex.value_or(-1));
    EXPECT_EQ(read.SwitchToLoaded, c.settings.SwitchToLoaded);
  }
}

TEST(ProgramsCommand, ACommandTooLongForTheBindingIsLeftOut) {
  const std::string written = WriteProgramsParams({2, std::string(300, 'a'), std::nullopt, false});
  EXPECT_EQ(written, "exectype:2;exectype|");
  // A command that fits alone but not beside the entries written after it is the
  // one left out: the list entry and the switch stay.
  for (std::size_t length : {195u, 199u, 230u}) {
    const TProgramsParams read = ReadProgramsParams(WriteProgramsParams({1, std::string(length, '0'), 5, true}));
    EXPECT_EQ(read.ListIndex, 5) << length;
    EXPECT_TRUE(read.SwitchToLoaded) << length;
    EXPECT_EQ(read.Show, ShowMaximized) << length;
  }
}

TEST(ProgramsCommand, ModesRoundTripThroughTheShowCommand) {
  for (int mode = 1; mode <= 4; ++mode)
    EXPECT_EQ(ModeOfShowCommand(ShowCommandOfMode(std::to_string(mode))), mode);
  EXPECT_EQ(ModeOfShowCommand(ShowCommandOfMode("x")), 4);
}

}  // namespace
