#pragma once
// Settings: the ⚙ screen and the two it leads to. The settings panel toggles sound, music,
// graphics quality, vibration and text size, opens the language list and the legal texts,
// starts a support mail and deletes all data (two presses: the first arms it, opening the
// settings again disarms it). Graphics, text size, language and the data reset rebuild the
// harbour, since the scene and the HUD are made from those settings; the others only change the
// record, which the sound follows every frame.
//
// The legal texts are resource files legal/<kind>_<en|tr>.txt, shown in paragraphs split at blank
// lines; the kind is one of three names, so nothing from outside ever becomes part of a path.
#include <string>
#include <string_view>
#include <vector>

#include "game/host/controller.h"

class Harbour;

class Settings final : public Controller {
public:
    // The legal texts by kind, with the icon of their row.
    static constexpr std::string_view LEGAL[] = {"privacy", "terms", "licenses"};
    static constexpr int DEV_AMOUNTS = 9;  // test money from 1 000 up, ten times each

    explicit Settings(Harbour& h);
    ~Settings() override;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Connects the HUD's ⚙ button.
    void start() override;
    // From the legal texts and the language list, back to the settings.
    bool back() override;
    bool opens(std::string_view screen) const override { return screen == "settings"; }
    void open(std::string_view) override { _open_settings(); }

    // The HUD's settings event; only "open" means anything.
    void on_settings_action(const std::string& what);
    void _open_settings();
    void _fill_settings();
    void _fill_languages();
    void _show_legal(std::string_view which);

    // A text cut into paragraphs at blank lines, each trimmed; empty paragraphs are dropped.
    static std::vector<std::string> paragraphs(std::string_view text);
    // The legal text's resource path for the current language ("legal/privacy_en.txt"; "" for a
    // kind not in LEGAL).
    std::string legal_file(std::string_view which) const;

    bool delete_armed() const { return armed_; }
    // The development rows (test money and chests); on in development builds.
    bool dev;

private:
    void _toggle(const char* key, bool def);
    void _set_graphics_low(bool low);
    void _set_big_text(bool big);
    void _choose_language(std::string_view code);
    void _support_mail();
    void _delete_pressed();
    void _add_dev_rows();
    std::string _legal_title(std::string_view which) const;

    Harbour& h_;
    int conn_ = -1;
    bool armed_ = false;
};
