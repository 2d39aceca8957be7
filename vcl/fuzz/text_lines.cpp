// Any bytes read as a text file (a macro recording, a list the user edited, a file
// an archive brought): the encoding is told from the byte-order mark, the lines hold
// no line break, and what is written back, as lines or as comma text, reads back as
// the same lines.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vcl/StringList.h"

namespace {

std::vector<String> LinesOf(const TStrings& list) {
  std::vector<String> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

void LoadBytes(TStrings& list, const void* data, std::size_t size) {
  TMemoryStream stream;
  stream.WriteBuffer(data, static_cast<std::int64_t>(size));
  stream.SetPosition(0);
  list.LoadFromStream(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TStringList file;
  LoadBytes(file, data, size);
  const std::vector<String> lines = LinesOf(file);
  if (lines.size() > size) std::abort();  // every line comes from at least one byte
  for (const String& line : lines)
    if (line.find_first_of(L"\r\n") != String::npos) std::abort();

  TMemoryStream saved;
  file.SaveToStream(saved);
  TStringList again;
  LoadBytes(again, saved.Memory(), static_cast<std::size_t>(saved.Size()));
  if (LinesOf(again) != lines || again.Encoding() != file.Encoding()) std::abort();

  again.SetText(file.Text());
  if (LinesOf(again) != lines) std::abort();

  // The first line as comma text (the macro file's form): the items written back
  // read as the same items.
  TStringList items;
  items.SetCommaText(lines.empty() ? String() : lines[0]);
  TStringList itemsAgain;
  itemsAgain.SetCommaText(items.CommaText());
  if (LinesOf(itemsAgain) != LinesOf(items)) std::abort();
  return 0;
}
