#pragma once
// The maker's emblem and the app icon. Both are drawn here, from shapes, so no picture file has
// to come with the game; a PNG at "assets/brand/emblem.png" or "assets/brand/icon_512.png" (the
// app's own or a package's, through the resource lookup) replaces the drawn one.
// tools/ writes the drawn pictures to those paths for the platforms that need files.
#include "engine/render/image.h"

namespace brand {

constexpr const char* EMBLEM_PATH = "assets/brand/emblem.png";
constexpr const char* ICON_PATH = "assets/brand/icon_512.png";

// The file when one is there and decodes, else the drawn picture at `size` pixels.
qm::ImageRef emblem(int size);
qm::ImageRef icon(int size);

// Always the drawn pictures.
qm::ImageRef draw_emblem(int size);
qm::ImageRef draw_icon(int size);

}  // namespace brand
