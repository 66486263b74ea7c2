#pragma once
// The few facts about the device that game rules ask for. Desktop defaults live here; a phone
// back end replaces them at start-up through the setters.
#include <functional>
#include <string>

namespace qm::platform {

// Two-letter language code of the operating system ("" when unknown). On desktop it comes from
// LANGUAGE / LC_ALL / LC_MESSAGES / LANG.
std::string language_code();
void set_language_code(const std::string& code);

// Build feature tags ("mobile", "android", "updater").
bool has_feature(const std::string& tag);
void set_feature(const std::string& tag, bool on);

// Haptic vibration. Silent unless a phone back end installs a vibrator.
void vibrate(int ms);
void set_vibrator(std::function<void(int)> fn);

}  // namespace qm::platform
