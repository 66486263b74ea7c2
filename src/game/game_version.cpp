namespace game {
// The game's own version, shown in the settings screen and compared by the update client.
extern const char* const GAME_VERSION = "0.1.0";
}  // namespace game
