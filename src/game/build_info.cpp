/*
 * Turns the configured build macros into linkable constants, so other code needs no macros.
 */
#include "game/build_info.h"

#include "game/startup/update_config.h"

namespace game {

extern const char* const SUPPORT_MAIL = QM_SUPPORT_MAIL;
extern const char* const PRIVACY_URL = QM_PRIVACY_URL;
extern const bool DEV_BUILD = QM_DEVELOPMENT_BUILD != 0;

}  // namespace game
