// Every test program runs against SDL's offscreen video and dummy audio drivers unless the caller
// chose others, so a test never opens a window or a sound card on a developer's desktop.
#include <cstdlib>

namespace {
struct TestEnv {
    TestEnv() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} const test_env;
}  // namespace
