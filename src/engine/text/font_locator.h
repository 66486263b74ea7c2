#pragma once
// Where the font files of the two text roles are on this machine. Fonts are never copied into
// the repository: the set-up installs the npm font packages into node_modules/ beside the game
// and the Debian font packages into /usr/share/fonts, and this locator finds them at run time.
#include <string>
#include <vector>

namespace qm::text {

enum class FontRole : unsigned char { Body, Display };

// The fallback chain of a role, most preferred first: each character is drawn with the first
// file that has it. Files that are missing are left out; the list is empty only when none of
// the fonts is installed at all.
std::vector<std::string> font_chain(FontRole role);

// The file names the chain of a role looks for, installed or not, in chain order (what the
// licences text must credit).
std::vector<std::string> font_files(FontRole role);

// Directories searched, in order: the resource directory's node_modules/@fontsource/<family>/files
// and assets/fonts, the executable's directory likewise, then the system font directories.
// QUAYMORA_FONT_DIR, when set, is searched first (a packaged build puts its fonts there).
std::vector<std::string> font_search_dirs();

}  // namespace qm::text
