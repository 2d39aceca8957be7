// Symbolic links as a user makes them, for tests of what Qorn does with a link at
// one of its names. Under wine the link is the system's own (wine 8's
// CreateSymbolicLinkW reports success and makes none), made by the system's "ln".
#pragma once
#include <filesystem>

namespace qorn::testing {

// A link at `link` to the file `to` (which exists, and is not empty: the link is
// known to be there once it reads as `to` does), or to the folder `to`. False when
// it could not be made.
bool MakeSymbolicLink(const std::filesystem::path& to, const std::filesystem::path& link);

// The name `link` gone, as a name: a plain file takes it over in one rename and
// goes (under wine a link removed by name takes the file it leads to with it).
void RemoveLinkName(const std::filesystem::path& link);

}  // namespace qorn::testing
