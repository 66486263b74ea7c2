// The licences text against what the build really links and ships, so the credits cannot drift:
// every library in the executable's own list of shared libraries and in CMake's link list, and
// every font of the font lookup and of package.json, must be credited by name with its licence
// in the same paragraph, in English and in Turkish. A library added to the build without its
// credit fails here, naming it.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/text/font_locator.h"
#include "game/guide/settings.h"

namespace {

// What must be written for one dependency: the names it is credited under and its licence.
struct Credit {
    const char* match;  // lower-case part of a library name that identifies it
    // The whole list must be found in the text, since these are not alternative spellings. Each
    // name is matched exactly, capitals included.
    std::vector<const char*> names;
    const char* licence;  // nullptr: a group whose members have credits of their own
};

// The first entry whose match is part of the lower-cased id wins, so a new, broader match placed
// early would hide the ones below it. The ".so" in "libc.so" keeps that entry from also matching
// names that merely begin with "libc", such as "libcurl.so.4".
const Credit LIBRARIES[] = {
    {"sdl2", {"SDL2"}, "zlib License"},
    {"glesv2", {"libglvnd"}, "MIT License"},
    {"libstb", {"stb"}, "MIT License"},
    {"tinygltf", {"TinyGLTF"}, "MIT License"},
    {"nlohmann", {"JSON for Modern C++"}, "MIT License"},
    {"curl", {"libcurl"}, "curl License"},
    {"crypto", {"OpenSSL"}, "Apache License 2.0"},
    {"openssl", {"OpenSSL"}, "Apache License 2.0"},
    {"libssl", {"OpenSSL"}, "Apache License 2.0"},
    {"qm_text_libs", {"FreeType", "HarfBuzz", "FriBidi"}, nullptr},
    {"freetype", {"FreeType"}, "FreeType License"},
    {"harfbuzz", {"HarfBuzz"}, "MIT License"},
    {"fribidi", {"FriBidi"}, "GNU Lesser General Public License"},
    {"libstdc++", {"libstdc++"}, "GCC Runtime Library Exception"},
    {"libgcc_s", {"libgcc"}, "GCC Runtime Library Exception"},
    {"libc.so", {"GNU C Library"}, "GNU Lesser General Public License"},
    {"libm.so", {"GNU C Library"}, "GNU Lesser General Public License"},
    {"libpthread", {"GNU C Library"}, "GNU Lesser General Public License"},
    {"libdl.so", {"GNU C Library"}, "GNU Lesser General Public License"},
    {"ld-linux", {"GNU C Library"}, "GNU Lesser General Public License"},
};

// Fonts by family, written as their file names and packages spell them (lower case, letters and
// digits only).
const Credit FONTS[] = {
    {"nunito", {"Nunito"}, "SIL Open Font License 1.1"},
    {"fredoka", {"Fredoka"}, "SIL Open Font License 1.1"},
    {"notosansarabic", {"Noto Sans Arabic"}, "SIL Open Font License 1.1"},
    {"notocoloremoji", {"Noto Color Emoji"}, "SIL Open Font License 1.1"},
    {"dejavusans", {"DejaVu Sans"}, "Bitstream Vera Fonts License"},
};

// The cast is needed because std::tolower is undefined for a negative value, which a plain char
// above 127 can be.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reduces a family name to the form the font table uses: "Noto-Sans_Arabic" becomes
// "notosansarabic", so file names and package names of one family compare equal.
std::string letters(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::tolower(c));
    return out;
}

// N is taken from the array, so the same lookup serves both tables. The result points into a table
// that lives as long as the program, and is nullptr when no entry matches.
template <size_t N>
const Credit* credit_for(const Credit (&table)[N], const std::string& id) {
    // Just the id is lower-cased here, so a match string in a table has to be in lower case
    // already or it can never be found.
    const std::string l = lower(id);
    for (const Credit& c : table)
        if (l.find(c.match) != std::string::npos) return &c;
    return nullptr;
}

// The shared libraries an ELF executable names as needed (its DT_NEEDED entries).
std::vector<std::string> needed_libraries(const std::string& path, std::string& error) {
    // The whole file is held in one string. Its closing zero also ends the last name read below,
    // even if the file is cut off in the middle of that name.
    std::string f;
    if (!qm::files::read(path, f)) {
        error = "cannot read " + path;
        return {};
    }
    Elf64_Ehdr eh;
    // The size test has to come first: it keeps both the comparison of the magic bytes and the
    // read of the class byte inside the file.
    if (f.size() < sizeof eh || std::memcmp(f.data(), ELFMAG, SELFMAG) != 0 ||
        f[EI_CLASS] != ELFCLASS64) {
        error = path + " is not a 64-bit ELF file";
        return {};
    }
    // Headers are copied out with memcpy, not reached through a cast pointer, because their place
    // in the string need not be aligned for the struct.
    std::memcpy(&eh, f.data(), sizeof eh);
    // Reads section header i and returns false, leaving `out` untouched, when it would run past
    // the end of the file. Headers are stepped by the entry size the file states, which may be
    // larger than the struct but not smaller.
    auto section = [&](size_t i, Elf64_Shdr& out) {
        const size_t at = size_t(eh.e_shoff) + i * eh.e_shentsize;
        if (eh.e_shentsize < sizeof out || at + sizeof out > f.size()) return false;
        std::memcpy(&out, f.data() + at, sizeof out);
        return true;
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr dyn, str;
        // In a dynamic section, sh_link is the index of the string table that holds its names, so
        // both headers are needed before an entry can be turned into text.
        if (!section(i, dyn) || dyn.sh_type != SHT_DYNAMIC || !section(dyn.sh_link, str)) continue;
        // An entry is read when it fits both in the section and in the file, so a section size
        // larger than the file ends the loop instead of reading beyond the data.
        for (size_t at = dyn.sh_offset; at + sizeof(Elf64_Dyn) <= dyn.sh_offset + dyn.sh_size &&
                                        at + sizeof(Elf64_Dyn) <= f.size();
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, f.data() + at, sizeof d);
            if (d.d_tag != DT_NEEDED) continue;
            // d_val is an offset into the string table, not into the file. With the table at 1000
            // and a value of 25, the name starts at byte 1025 and runs to the next zero.
            const size_t name = size_t(str.sh_offset + d.d_un.d_val);
            if (name < f.size()) out.emplace_back(f.c_str() + name);
        }
    }
    // An empty list counts as an error, since a check over no libraries would pass without testing
    // anything. `error` is written only on failure, so the caller must hand in an empty string.
    if (out.empty()) error = path + " names no shared libraries";
    return out;
}

// CMake's list of what the game links (written at configure time).
std::vector<std::string> cmake_libraries() {
    std::string text;
    // The result is not looked at here; the test that calls this refuses an empty list.
    qm::files::read(QM_LINKED_LIBRARIES, text);
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find('\n', i);
        // A last line without a newline ends at the end of the text. For "a\n\nb" the ends are 1,
        // 2 and 4: "a" is kept, the blank line is skipped, "b" is kept, and i becomes 5, which
        // stops the loop.
        if (end == std::string::npos) end = text.size();
        if (end > i) out.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

// The font families the game looks up and the ones package.json installs.
std::vector<std::string> font_families(std::vector<std::string>& problems) {
    std::vector<std::string> out;
    for (auto role : {qm::text::FontRole::Body, qm::text::FontRole::Display})
        for (const std::string& file : qm::text::font_files(role)) {
            // The family is what stands before the first dash or dot, so a file called
            // "Nunito-Bold.ttf" gives "Nunito". Weights of one family thus fall together once
            // duplicates are removed.
            const std::string family = file.substr(0, file.find_first_of("-."));
            out.push_back(letters(family));
        }
    std::string text;
    const std::string pkg_path = std::string(QM_SOURCE_DIR) + "/package.json";
    if (!qm::files::read(pkg_path, text)) problems.push_back("cannot read " + pkg_path);
    const qm::Json pkg = qm::js::parse(text);
    const qm::Json& deps = qm::js::at(pkg, "dependencies");
    if (deps.is_object())
        for (auto it = deps.begin(); it != deps.end(); ++it) {
            const std::string& name = it.key();
            // rfind with position 0 looks at the start alone, so this asks whether the name begins
            // with the scope. Any other dependency is reported as a problem, not ignored.
            if (name.rfind("@fontsource/", 0) != 0) {
                problems.push_back("package.json installs " + name + ", which nothing credits");
                continue;
            }
            // 12 is the length of "@fontsource/".
            const std::string family = name.substr(12);
            out.push_back(letters(family));
            // The package's own licence, when it is installed, must be the one credited.
            std::string meta;
            const std::string meta_path =
                std::string(QM_SOURCE_DIR) + "/node_modules/" + name + "/package.json";
            // A package that is not installed skips just the comparison of licences. Its family is
            // already in the list and must still be credited.
            if (!qm::files::read(meta_path, meta)) continue;
            const std::string spdx = qm::js::str(qm::js::parse(meta), "license", "");
            const Credit* c = credit_for(FONTS, family);
            if (spdx != "OFL-1.1" || !c || std::string(c->licence) != "SIL Open Font License 1.1")
                problems.push_back(name + " is licensed " + spdx + ", not as credited");
        }
    // std::unique drops neighbouring duplicates only, so the list must be sorted first. A family
    // both looked up and installed then counts once, which the minimum count in the font test
    // relies on.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// What `text` fails to credit of `ids`, one line each.
template <size_t N>
std::vector<std::string> missing_credits(const std::string& text, const Credit (&table)[N],
                                         const std::vector<std::string>& ids) {
    const std::vector<std::string> paras = Settings::paragraphs(text);
    std::vector<std::string> missing;
    for (const std::string& id : ids) {
        const Credit* c = credit_for(table, id);
        // An id without a table entry is itself a failure, so a new library cannot slip through
        // unnoticed.
        if (!c) {
            missing.push_back(id +
                              ": unknown to this test; credit it in legal/licenses_*.txt and "
                              "add it to the table here");
            continue;
        }
        for (const char* name : c->names) {
            // Only the first paragraph containing the name is examined. If a name is mentioned in
            // an earlier paragraph without its licence, the check fails even though a later
            // paragraph has both.
            const auto para = std::find_if(paras.begin(), paras.end(), [&](const std::string& p) {
                return p.find(name) != std::string::npos;
            });
            if (para == paras.end())
                missing.push_back(id + ": no paragraph names " + name);
            else if (c->licence && para->find(c->licence) == std::string::npos)
                missing.push_back(id + ": " + name + " without its " + c->licence);
        }
    }
    return missing;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// The parameter is the language code that completes the file name: "en" reads
// legal/licenses_en.txt.
struct Licences : ::testing::TestWithParam<const char*> {
    std::string text;
    void SetUp() override {
        const std::string path =
            std::string(QM_SOURCE_DIR) + "/legal/licenses_" + GetParam() + ".txt";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to report
        // every credit as missing from an unread text.
        ASSERT_TRUE(qm::files::read(path, text)) << path;
    }
};

TEST_P(Licences, CreditEveryLibraryTheExecutableNeeds) {
    std::string error;
    const std::vector<std::string> needed = needed_libraries(QM_GAME_EXE, error);
    ASSERT_TRUE(error.empty()) << error;
    // Shows that the ELF reader returned real names: a game drawn with SDL2 must list it.
    EXPECT_NE(std::find_if(needed.begin(), needed.end(),
                           [](const std::string& n) { return n.find("SDL2") != n.npos; }),
              needed.end());
    const auto missing = missing_credits(text, LIBRARIES, needed);
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

// This list also covers what the executable's own list cannot show, such as header-only libraries,
// which leave no shared library to load.
TEST_P(Licences, CreditEveryLibraryCMakeLinks) {
    const std::vector<std::string> linked = cmake_libraries();
    ASSERT_FALSE(linked.empty()) << QM_LINKED_LIBRARIES;
    const auto missing = missing_credits(text, LIBRARIES, linked);
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST_P(Licences, CreditEveryFontTheGameLooksUpOrInstalls) {
    std::vector<std::string> problems;
    const std::vector<std::string> families = font_families(problems);
    // Not fatal, so the credits below are still compared and one run shows both kinds of failure.
    EXPECT_TRUE(problems.empty()) << joined(problems);
    // Guards against a lookup that returns too little to test; the number is that of the families
    // in the font table.
    ASSERT_GE(families.size(), 5u);
    const auto missing = missing_credits(text, FONTS, families);
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

INSTANTIATE_TEST_SUITE_P(Languages, Licences, testing::Values("en", "tr"));

// The ids are chosen to reach each outcome. SDL2 is fully credited. The text group needs its three
// names but no licence, so HarfBuzz is not reported there, though it is under its own library id.
TEST(LicencesCheck, NamesWhatATextLeavesOut) {
    const std::string text =
        "SDL2: windows. zlib License.\n\nFreeType: letters. FreeType License.\n\n"
        "HarfBuzz: shaping.\n\nFriBidi. GNU Lesser General Public License 2.1.";
    const auto missing = missing_credits(text, LIBRARIES,
                                         {"libSDL2-2.0.so.0", "PkgConfig::QM_TEXT_LIBS",
                                          "libharfbuzz.so.0", "libtinygltf.so.2d", "libnew.so.1"});
    // The whole vector is compared, so the messages must also come in the order of the ids.
    EXPECT_EQ(missing,
              (std::vector<std::string>{"libharfbuzz.so.0: HarfBuzz without its MIT License",
                                        "libtinygltf.so.2d: no paragraph names TinyGLTF",
                                        "libnew.so.1: unknown to this test; credit it in "
                                        "legal/licenses_*.txt and add it to the table here"}));
}

}  // namespace
