#pragma once
// A small stylised harbour corner that exercises the whole 3D layer at once: toon surfaces with
// outlines, the sun's shadows, water with foam against an island, particles, a rigged figure
// walking, striped belt, variant overlays and a billboard label. A test fixture, not the game.
#include <memory>

#include "engine/render/image.h"
#include "engine/scene/scene.h"

struct ShowcaseOptions {
    bool outlines = true;
    bool low_graphics = false;
};

struct Showcase {
    // Ground points the picture test samples: one in the tower's shadow, one in full sun on
    // the same sand, well away from anything else.
    qm::vec3 shadow_point{0.0f};
    qm::vec3 lit_point{0.0f};
    qm::NodeHandle walker;
    qm::ImageRef label;
};

Showcase build_showcase(qm::Scene& scene, const ShowcaseOptions& opts = {});

// White capitals with a dark outline, from the tiny built-in bitmap font (the real labels come
// from the text engine).
qm::ImageRef make_label_image(const char* text, int scale = 4);
