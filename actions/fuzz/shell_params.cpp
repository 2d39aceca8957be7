// The parameters of the folders, web and documents bindings and the programs page's
// writer come from profiles the user may edit by hand, and the clipboard text from
// any program: any input reads without a fault, and what is written reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actions/documents/DocumentsCommand.h"
#include "actions/folders/FoldersCommand.h"
#include "actions/programs/ProgramsCommand.h"
#include "actions/web/WebCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string params(reinterpret_cast<const char*>(data), size);

  const TFoldersParams folders = ReadFoldersParams(params);
  if (folders.Mode < 0 || folders.Mode > 4) std::abort();
  const TFoldersParams again = ReadFoldersParams(WriteFoldersParams(folders.Mode, folders.Path));
  if (again.Path != folders.Path || (folders.Mode != 0 && again.Mode != folders.Mode)) std::abort();

  if (WritePasteText(params).size() > 255) std::abort();

  const TProgramsParams programs = ReadProgramsParams(params);
  TProgramsSettings s{ModeOfShowCommand(programs.Show), programs.Command, programs.ListIndex, programs.SwitchToLoaded};
  const TProgramsParams back = ReadProgramsParams(WriteProgramsParams(s));
  if (back.Show != programs.Show || back.ListIndex != programs.ListIndex || back.SwitchToLoaded != programs.SwitchToLoaded)
    std::abort();

  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  const TCheckedAddress a = CheckClipboardAddress(text);
  if (a.Verdict == TClipboardAddress::Web) {
    if (a.Address.empty() || CheckClipboardAddress(a.Address).Address != a.Address) std::abort();
  } else if (!a.Address.empty()) {
    std::abort();
  }
  return 0;
}
