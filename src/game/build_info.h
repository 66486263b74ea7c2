#pragma once
// Facts about this build of the game, fixed when it was configured (src/game/CMakeLists.txt).
namespace game {

extern const char* const GAME_VERSION;
// Where the settings screen's support row sends mail, and the privacy policy's web page.
extern const char* const SUPPORT_MAIL;
extern const char* const PRIVACY_URL;
// A development build (QM_DEVELOPMENT_BUILD): the settings screen offers test money and
// chests.
extern const bool DEV_BUILD;

}  // namespace game
