#pragma once
// Icons: flat pictures of 3D things for the 2D layer (the four chests, the pearl, each costume
// as worn), rendered from the same models the harbour uses, each in its own small off-screen
// world. Pictures are made on first request and cached for the owner's lifetime (the HUD's);
// the render targets behind them go with this object.
//
// A costume picture keeps rendering for a short moment so the character's pose and costume
// piece settle, then freezes: its first request hands out a picture that fills in during the
// next frames. A picture is the render target's own image: the 2D layer samples the target, so
// it always shows what the target last rendered (nothing under the null renderer).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace qm {
class RenderTarget;
}
namespace models {
// Registers the built-in chests (meshy/props/chest_<kind>.glb) and the pearl
// (meshy/props/pearl.glb) with the model registry; safe to call more than once.
void register_chest_models();
}  // namespace models

class Icons {
public:
    static constexpr int SIZE = 192;
    static constexpr double COSTUME_LIVE = 0.35;  // seconds a costume icon keeps rendering

    Icons();
    ~Icons();
    Icons(const Icons&) = delete;
    Icons& operator=(const Icons&) = delete;

    qm::ImageRef chest(std::string_view kind);
    qm::ImageRef pearl();
    qm::ImageRef costume(std::string_view id);

    // The coin of the wallet and of every coin price: a flat picture, not a render.
    static qm::ImageRef coin_picture(int size);

    // Advances live renders (costume icons) and freezes those whose time is up.
    void update(double dt);
    // Off-screen worlds built so far (one per distinct picture).
    int scenes_built() const;
    // Pictures still waiting to render or rendering every frame.
    int live_count() const;

    // The off-screen target behind a cached picture ("chest_gold", "pearl", "cos_cap"), or null.
    const qm::RenderTarget* target(std::string_view key) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
