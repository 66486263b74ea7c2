/*
 * Keeps the device facts and callbacks in function-local statics, which the setters fill and the
 * queries read. Each static is built on first use, so a setter also works when it runs during
 * another file's static initialisation. No lock guards them.
 */
#include "engine/core/platform.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace qm::platform {

namespace {
std::string& lang_override() {
    static std::string s;
    return s;
}
std::set<std::string>& features() {
    static std::set<std::string> f;
    return f;
}
std::function<void(int)>& vibrator() {
    static std::function<void(int)> v;
    return v;
}
std::function<bool(const std::string&)>& url_opener() {
    static std::function<bool(const std::string&)> o;
    return o;
}
std::function<void()>& review_service() {
    static std::function<void()> r;
    return r;
}
}  // namespace

std::string language_code() {
    if (!lang_override().empty()) return lang_override();
    // The first variable with a usable value wins; unset, empty, "C", "POSIX" and "C.*" values
    // fall through to the next. "de_AT.UTF-8" gives "de", and a LANGUAGE list such as "fr:en"
    // gives "fr".
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        // The casts matter: isalpha and tolower are undefined for a negative char, which a byte
        // above 127 can be.
        if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
            std::isalpha(static_cast<unsigned char>(s[1]))) {
            std::string code;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(s[1])));
            return code;
        }
    }
    return "";
}

void set_language_code(const std::string& code) { lang_override() = code; }

bool has_feature(const std::string& tag) { return features().count(tag) > 0; }

void set_feature(const std::string& tag, bool on) {
    if (on)
        features().insert(tag);
    else
        features().erase(tag);
}

void vibrate(int ms) {
    // Calling an empty std::function throws, so the callback is tested first, as in open_url and
    // request_review.
    if (vibrator() && ms > 0) vibrator()(ms);
}

void set_vibrator(std::function<void(int)> fn) { vibrator() = std::move(fn); }

bool open_url(const std::string& url) {
    return url_opener() && !url.empty() && url_opener()(url);
}

void set_url_opener(std::function<bool(const std::string&)> fn) {
    url_opener() = std::move(fn);
}

bool has_review_service() {
    return static_cast<bool>(review_service());
}

void request_review() {
    if (review_service()) review_service()();
}

void set_review_service(std::function<void()> fn) {
    review_service() = std::move(fn);
}

}  // namespace qm::platform
