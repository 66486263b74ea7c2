#include "engine/text/font_locator.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/files.h"

namespace qm::text {
namespace {

// One entry of a chain: a file name and the subdirectory patterns it may sit in. The npm
// packages split a family into subset files (latin, latin-ext with ğ ş İ ₺, cyrillic), so one
// family is several entries; a glyph that a subset lacks falls through to the next file.
struct FontFile {
    const char* family;  // @fontsource package name, or "" for a system font
    const char* name;
};

// Body text: Nunito bold reads well at the small sizes of rows and hints on a phone.
constexpr FontFile BODY[] = {
    {"nunito", "nunito-latin-700-normal.woff2"},
    {"nunito", "nunito-latin-ext-700-normal.woff2"},
    {"nunito", "nunito-cyrillic-700-normal.woff2"},
    {"nunito", "nunito-cyrillic-ext-700-normal.woff2"},
    {"", "NotoSansArabic-Bold.ttf"},
    // Symbols the game writes in texts (✓ ✕ ☰ ● →) that the rounded families lack.
    // When the npm packages are missing (a build without the set-up) DejaVu also carries the
    // Latin and Cyrillic letters, so the game still has text.
    {"", "DejaVuSans-Bold.ttf"},
    {"", "NotoColorEmoji.ttf"},
};

// Titles, buttons and numbers: Fredoka is rounded and heavy. It has no Cyrillic, so Russian
// falls back to Nunito at a heavier weight, which sits well beside it.
constexpr FontFile DISPLAY[] = {
    {"fredoka", "fredoka-latin-600-normal.woff2"},
    {"fredoka", "fredoka-latin-ext-600-normal.woff2"},
    {"nunito", "nunito-cyrillic-800-normal.woff2"},
    {"nunito", "nunito-cyrillic-ext-800-normal.woff2"},
    {"nunito", "nunito-latin-ext-800-normal.woff2"},
    {"", "NotoSansArabic-Bold.ttf"},
    {"", "DejaVuSans-Bold.ttf"},
    {"", "NotoColorEmoji.ttf"},
};

std::string find_file(const FontFile& f, const std::vector<std::string>& dirs) {
    for (const std::string& d : dirs) {
        if (f.family[0]) {
            std::string p = files::join(
                files::join(files::join(d, "node_modules/@fontsource"), f.family), "files");
            p = files::join(p, f.name);
            if (files::exists(p)) return p;
        }
        std::string p = files::join(d, f.name);
        if (files::exists(p)) return p;
    }
    return "";
}

}  // namespace

std::vector<std::string> font_search_dirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("QUAYMORA_FONT_DIR"); env && *env) dirs.push_back(env);
    const std::string& res = paths::resource_dir();
    if (!res.empty()) {
        dirs.push_back(res);
        dirs.push_back(files::join(res, "assets/fonts"));
    }
    std::string exe = paths::exe_dir();
    if (!exe.empty() && exe != res) {
        dirs.push_back(exe);
        dirs.push_back(files::join(exe, "assets/fonts"));
    }
    dirs.push_back("/usr/share/fonts/truetype/noto");
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    dirs.push_back("/usr/share/fonts/truetype");
    dirs.push_back("/usr/local/share/fonts");
    return dirs;
}

std::vector<std::string> font_chain(FontRole role) {
    const std::vector<std::string> dirs = font_search_dirs();
    std::vector<std::string> out;
    auto add = [&](const FontFile& f) {
        std::string p = find_file(f, dirs);
        if (p.empty()) return;
        for (const std::string& have : out)
            if (have == p) return;
        out.push_back(p);
    };
    if (role == FontRole::Display) {
        for (const FontFile& f : DISPLAY) add(f);
    } else {
        for (const FontFile& f : BODY) add(f);
    }
    return out;
}

std::vector<std::string> font_files(FontRole role) {
    std::vector<std::string> out;
    auto add = [&](const FontFile& f) {
        for (const std::string& have : out)
            if (have == f.name) return;
        out.emplace_back(f.name);
    };
    if (role == FontRole::Display) {
        for (const FontFile& f : DISPLAY) add(f);
    } else {
        for (const FontFile& f : BODY) add(f);
    }
    return out;
}

}  // namespace qm::text
