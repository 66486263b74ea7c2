/*
 * Draws the settings panel and its language and legal sub-panels as HUD rows, each with a callback
 * for its press. The HUD event, open() and back() all lead to _open_settings, which disarms
 * deletion and lets _fill_settings build the rows from the state record. Simple toggles change the
 * record and refill the panel; graphics, text size and language also save it and reload the
 * harbour. Option values are read again at each fill, so the rows follow the record; only the
 * armed flag and dev live in the object.
 */
#include "game/guide/settings.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/platform.h"
#include "engine/core/resources.h"
#include "game/build_info.h"
#include "game/host/harbour.h"
#include "game/hud/hud.h"
#include "game/state/game_state.h"
#include "game/view/actor.h"
#include "game/view/style.h"

namespace js = qm::js;

namespace {

// Any kind other than the two tested, such as "licenses", gets the palette.
std::string_view legal_icon(std::string_view which) {
    if (which == "privacy") return "🔒";
    if (which == "terms") return "📄";
    return "🎨";
}

// Narrows the view without copying, so the result lives only as long as the text behind s. Text
// made only of blanks comes back empty.
std::string_view trimmed(std::string_view s) {
    // These are all ASCII, so no byte of a multi-byte UTF-8 letter can match and be cut off.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// The build flag is only the starting value: dev is public and can be changed, and the rows follow
// at the next fill.
Settings::Settings(Harbour& h) : dev(game::DEV_BUILD), h_(h) {}

Settings::~Settings() {
    // The connected callback captures this, so it has to be dropped before the object is gone.
    h_.hud().settings_action.disconnect(conn_);
}

void Settings::start() {
    conn_ = h_.hud().settings_action.connect(
        [this](const std::string& what) { on_settings_action(what); });
}

bool Settings::back() {
    const std::string& open = h_.hud().panel_open;
    // On any other panel the request is reported as not handled and nothing changes.
    if (open != "legal" && open != "language") return false;
    _open_settings();
    return true;
}

void Settings::on_settings_action(const std::string& what) {
    if (what == "open") _open_settings();
}

void Settings::_open_settings() {
    // Cleared here and not in _fill_settings, because the first delete press refills the panel and
    // must keep the flag set.
    armed_ = false;
    _fill_settings();
}

void Settings::_fill_settings() {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    hud.open_panel("settings", "⚙ " + g.t("settings"));
    // The panel may already be open when a toggle refills it, so the old rows go first.
    hud.clear_list();
    const auto on_off = [&](bool on) { return on ? g.t("on") : g.t("off"); };
    const auto sea = [&](const std::string& text, std::function<void()> cb) {
        hud.add_button_row(text, Hud::C_SEA, Hud::C_SEA_DK, std::move(cb));
    };
    const auto blue = [&](const std::string& text, std::function<void()> cb) {
        hud.add_button_row(text, Hud::C_BLUE, Hud::C_BLUE_DK, std::move(cb));
    };

    const bool low = js::boolean(g.s, "gfx_low", false);
    const bool big = js::boolean(g.s, "big_text", false);
    // The default here and the one given to _toggle must agree: with "sound" absent from the
    // record the row reads on, and the first press stores false.
    sea("🔊 " + g.t("sound") + ": " + on_off(js::boolean(g.s, "sound", true)),
        [this] { _toggle("sound", true); });
    sea("🎵 " + g.t("music") + ": " + on_off(js::boolean(g.s, "music", true)),
        [this] { _toggle("music", true); });
    // low is captured by value, as this function has returned by the time the row is pressed; the
    // press asks for the opposite of what the row showed.
    sea("🖼 " + g.t("graphics") + ": " + g.t(low ? "gfxLow" : "gfxHigh"),
        [this, low] { _set_graphics_low(!low); });
    sea("📳 " + g.t("haptics") + ": " + on_off(js::boolean(g.s, "haptics", true)),
        [this] { _toggle("haptics", true); });
    sea("🔠 " + g.L("Yazı boyutu", "Text size") + ": " +
            (big ? g.L("Büyük", "Large") : g.L("Normal", "Normal")),
        [this, big] { _set_big_text(!big); });
    // Stays in place when the current code matches no entry of LANGS. LANG_NAMES is read with the
    // same index, so both lists must keep the same order.
    std::string lang_name = "English";
    const std::string lang = g.lang();
    for (size_t i = 0; i < Game::LANGS.size(); ++i)
        if (Game::LANGS[i] == lang) lang_name = std::string(Game::LANG_NAMES[i]);
    sea("🌐 " + g.t("language") + ": " + lang_name, [this] { _fill_languages(); });

    // The captured view points at a string literal in LEGAL, so it stays valid after the loop.
    for (std::string_view which : LEGAL)
        blue(_legal_title(which), [this, which] { _show_legal(which); });
    blue("✉ " + g.t("support"), [this] { _support_mail(); });
    hud.add_button_row("🗑 " + g.t(armed_ ? "resetSure" : "deleteData"), Hud::C_CORAL,
                       Hud::C_CORAL_DK, [this] { _delete_pressed(); });

    if (dev) _add_dev_rows();
    hud.add_text_row(
        std::string("Corvelle Games · Quaymora · ") + g.t("version") + " " + game::GAME_VERSION,
        20);
}

void Settings::_add_dev_rows() {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    hud.add_text_row(g.t("dev"), 24);
    hud.add_button_row("+50 🦪", Hud::C_PURPLE, Hud::C_PURPLE.darkened(0.5f), [this] {
        js::add_int(h_.game().s, "pearls", 50);
        h_.events.changed.emit();
    });
    hud.add_button_row("+🎁 " + g.t("chests"), Hud::C_PURPLE, Hud::C_PURPLE.darkened(0.5f), [this] {
        Game& gm = h_.game();
        // A false result means the chest was not added, which the player is told as full slots.
        if (!gm.add_chest(gm.roll_chest_kind())) {
            h_.hud().toast(gm.t("slotsFull"), "bad");
            if (h_.hud().play_sound) h_.hud().play_sound("deny");
        }
    });
    // The last of the nine rows is 1,000 times ten to the eighth, 100,000,000,000, which does not
    // fit in 32 bits.
    int64_t amount = 1000;
    for (int i = 0; i < DEV_AMOUNTS; ++i, amount *= 10) {
        hud.add_button_row("+" + g.money(double(amount)), Hud::C_GOLD, Hud::C_GOLD_DK,
                           [this, amount] {
                               h_.game().earn(amount, "grant");
                               const Actor* p = h_.player();
                               // Without a player the coins start from the origin.
                               h_.hud().fly_coins(p ? p->position() : qm::vec3(0.0f), 6);
                               h_.events.changed.emit();
                           });
    }
}

// def is what an absent key counts as: "music" with def true and no entry becomes false. The
// refill then shows the new state in the row's label.
void Settings::_toggle(const char* key, bool def) {
    Game& g = h_.game();
    g.s[key] = !js::boolean(g.s, key, def);
    _fill_settings();
}

void Settings::_set_graphics_low(bool low) {
    Game& g = h_.game();
    g.s["gfx_low"] = low;
    // The new value is in the record and saved before the reload rebuilds anything from it.
    h_.save();
    // The toon materials were made for the other quality (outlines or none).
    Style::get().clear_cache();
    h_.reload();
}

void Settings::_set_big_text(bool big) {
    h_.game().s["big_text"] = big;
    h_.save();
    h_.reload();
}

void Settings::_fill_languages() {
    Game& g = h_.game();
    Hud& hud = h_.hud();
    hud.open_panel("language", "🌐 " + g.t("language"));
    hud.clear_list();
    const std::string cur = g.lang();
    for (size_t i = 0; i < Game::LANGS.size(); ++i) {
        const std::string_view code = Game::LANGS[i];
        // The language in use gets the tick and the gold colours; its row can still be pressed.
        const bool here = code == cur;
        const std::string name(Game::LANG_NAMES[i]);
        hud.add_button_row(here ? "✓ " + name : name, here ? Hud::C_GOLD : Hud::C_SEA,
                           here ? Hud::C_GOLD_DK : Hud::C_SEA_DK,
                           [this, code] { _choose_language(code); });
    }
}

void Settings::_choose_language(std::string_view code) {
    // The current language again still saves and rebuilds: the press must visibly do something.
    h_.game().s["lang"] = std::string(code);
    h_.save();
    h_.reload();
}

// The kind doubles as the translation key, so each entry of LEGAL needs a text under the same
// name.
std::string Settings::_legal_title(std::string_view which) const {
    return std::string(legal_icon(which)) + " " + h_.game().t(which);
}

std::string Settings::legal_file(std::string_view which) const {
    if (std::find(std::begin(LEGAL), std::end(LEGAL), which) == std::end(LEGAL)) return "";
    // Every language other than Turkish reads the English file.
    const char* part = h_.game().lang() == "tr" ? "tr" : "en";
    return "legal/" + std::string(which) + "_" + part + ".txt";
}

// Collects lines in para until a blank line or the end of the text. For example "A", " B ", "",
// "C" on four lines gives two paragraphs: "A\nB" and "C".
std::vector<std::string> Settings::paragraphs(std::string_view text) {
    std::vector<std::string> out;
    std::string para;
    auto flush = [&] {
        const std::string_view p = trimmed(para);
        // p is a view into para, so it must be copied out before para is cleared.
        if (!p.empty()) out.emplace_back(p);
        para.clear();
    };
    size_t i = 0;
    // i may equal the size: substr then gives an empty last line, and the following i = size + 1
    // ends the loop. An empty text passes once and yields no paragraphs.
    while (i <= text.size()) {
        // find returns npos on a last line without a newline; min turns that into the end of the
        // text.
        const size_t end = std::min(text.find('\n', i), text.size());
        const std::string_view line = text.substr(i, end - i);
        if (trimmed(line).empty()) {
            flush();
        } else {
            if (!para.empty()) para += '\n';
            para += trimmed(line);
        }
        i = end + 1;
    }
    // Stores the last paragraph when no blank line follows it.
    flush();
    return out;
}

void Settings::_show_legal(std::string_view which) {
    const std::string file = legal_file(which);
    // An unknown kind has no file name, and the open panel is left as it was.
    if (file.empty()) return;
    Game& g = h_.game();
    Hud& hud = h_.hud();
    hud.open_panel("legal", _legal_title(which));
    // Each text starts at its top, also when another one was open before it.
    hud.set_list_scroll(0);
    hud.clear_list();
    std::string text;
    std::vector<std::string> paras;
    // Through the resource lookup: a mounted data package may bring newer texts.
    if (qm::res::read(file, text, g.resource_dir())) paras = paragraphs(text);
    // A missing or empty file still shows the panel with its buttons.
    if (paras.empty()) paras.emplace_back();
    for (const std::string& p : paras) hud.add_text_row(p, 22);
    // Only the privacy text has a web page to offer. If it cannot be opened, its address is shown
    // as a toast.
    if (which == "privacy")
        hud.add_button_row("🌐 " + g.L("Web'de aç", "Open on the web"), Hud::C_BLUE, Hud::C_BLUE_DK,
                           [this] {
                               if (!qm::platform::open_url(game::PRIVACY_URL))
                                   h_.hud().toast(game::PRIVACY_URL);
                           });
    hud.add_button_row("← " + g.t("settings"), Hud::C_SEA, Hud::C_SEA_DK,
                       [this] { _open_settings(); });
}

void Settings::_support_mail() {
    const std::string url = std::string("mailto:") + game::SUPPORT_MAIL + "?subject=Quaymora";
    // Without a mail program the address is shown, so the player can still write.
    if (!qm::platform::open_url(url)) h_.hud().toast(std::string("✉ ") + game::SUPPORT_MAIL);
}

// The first press only arms and refills, so the same row now asks for confirmation. The second
// press clears the flag, resets the game and reloads the harbour from the reset state.
void Settings::_delete_pressed() {
    if (!armed_) {
        armed_ = true;
        _fill_settings();
        return;
    }
    armed_ = false;
    h_.game().reset_game();
    h_.reload();
}
