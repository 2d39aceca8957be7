// "plugins.db" and "pluginsfailed.db" are the user's to edit and may be damaged:
// any text gives a verdict for any name without a fault, the failures read back as
// written, and a verdict of the table written from the file is the file's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/plugins/PluginFailures.h"
#include "core/plugins/PluginTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The first line's name asked of the whole text, as the host asks of each library.
  const std::string_view name = text.substr(0, text.find('\n') == std::string_view::npos ? 0 : text.find('\n'));
  PluginEnabledInDb(text, name.size() > 3 ? name.substr(0, name.size() - 3) : name);

  const auto failures = ParsePluginFailures(text);
  for (const auto& f : failures)
    if (f.file.empty()) std::abort();
  const std::string written = FormatPluginFailures(failures);
  const auto again = ParsePluginFailures(written);
  if (again.size() != failures.size()) std::abort();
  for (std::size_t i = 0; i < again.size(); ++i)
    if (again[i].file != failures[i].file || again[i].exportName != failures[i].exportName ||
        again[i].what != failures[i].what || again[i].told != failures[i].told)
      std::abort();
  if (FormatPluginFailures(again) != written) std::abort();

  // A table of the names written back gives each the verdict it was written with.
  TPluginTable table;
  for (std::size_t i = 0; i < failures.size() && !table.full(); ++i) {
    auto& e = table.entries[table.count++];
    e.name = TShortString<50>(failures[i].file);
    e.enabled = failures[i].told ? 1 : 0;
  }
  const std::string db = FormatPluginsDb(table);
  for (std::size_t i = 0; i < table.count; ++i) {
    const std::string n = table.entries[i].name.str();
    bool last = true;  // a later entry of the same name decides
    for (std::size_t j = i + 1; j < table.count; ++j)
      if (table.entries[j].name.str() == n) last = false;
    if (last && PluginEnabledInDb(db, n) != (table.entries[i].enabled == 1)) std::abort();
  }
  return 0;
}
