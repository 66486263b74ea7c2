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

// Opens a web address or a mail link with the system. The window back end installs the opener;
// without one (headless runs, tests) nothing opens and the call returns false.
bool open_url(const std::string& url);
void set_url_opener(std::function<bool(const std::string&)> fn);

// The phone store's in-app review prompt. Only a phone back end whose store offers one installs
// it; the service asks the store for the review and launches its flow when the answer comes, and
// drops the request quietly when either step fails.
bool has_review_service();
void request_review();
void set_review_service(std::function<void()> fn);

}  // namespace qm::platform
