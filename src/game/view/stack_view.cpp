/*
 * Shows the tail of a list of item strings as a stack of models under one parent node, and builds
 * those models. Each sync turns the list into views of its last items, leaves early when nothing
 * changed, and otherwise walks the slots: a node is reused while its kind stays the same and
 * replaced when it differs, then placed by the layout, styled and shown. The factories try a model
 * scaled to a wanted size first and fall back to simpler ones. Fits, materials and fallback meshes
 * are kept in statics, so all stacks share them.
 */
#include "game/view/stack_view.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/mesh/builders.h"
#include "engine/scene/scene.h"
#include "game/state/data_fish.h"
#include "game/view/models.h"
#include "game/view/style.h"

namespace {

// Fields are counted from 0: for "a|b|c" and n = 2 the start moves 0, 2, 4 and the rest, "c", is
// returned. A field that isn't there comes back empty. The result points into `item`, so it lasts
// no longer than that text.
std::string_view field(std::string_view item, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t bar = item.find('|', start);
        if (bar == std::string_view::npos) return {};
        start = bar + 1;
    }
    size_t end = item.find('|', start);
    return item.substr(start, end == std::string_view::npos ? item.size() - start : end - start);
}

// The kind decides which model a slot needs. A raw item keeps its second field, since each species
// has its own model; whatever is neither raw nor a can, an empty string included, counts as a
// pack.
std::string kind_of(std::string_view item) {
    std::string_view k = field(item, 0);
    if (k == "raw") return "fish|" + std::string(field(item, 1));
    if (k == "can") return "can";
    return "pack";
}

void each_mesh(qm::Node* n, const std::function<void(qm::Node&)>& fn) {
    if (!n) return;
    if (n->mesh) fn(*n);
    for (qm::Node* c : n->children()) each_mesh(c, fn);
}

}  // namespace

StackView::StackView(qm::Node* p, Layout l, int max) : layout(std::move(l)), max_vis(max) {
    if (p) {
        parent = p->handle();
        scene_ = &p->scene();
    }
}

StackView::Layout StackView::layout_column(float step) {
    // Fish ignore `step` and lie 0.19 apart, turned a quarter about z. With a step of 0.3, item 2
    // sits at 0.6, or at 0.38 if it is a fish.
    return [step](int i, bool fish) {
        Place p;
        p.pos.y = float(i) * (fish ? 0.19f : step);
        if (fish) p.rot.z = qm::PI / 2;
        return p;
    };
}

StackView::Layout StackView::layout_grid(int cols, int rows, float dx, float dz, float dy) {
    // At least one column and row, or the division by `per` below would be by zero.
    cols = std::max(1, cols);
    rows = std::max(1, rows);
    return [=](int i, bool fish) {
        // Cells fill along x, then z, then a new layer starts. With 3 columns and 2 rows, item 7
        // has layer 1 and k = 1: x is 0, z is half a `dz` to the minus side, y is one `dy`.
        const int per = cols * rows, layer = i / per, k = i % per;
        Place p;
        p.pos.x = (float(k % cols) - float(cols - 1) / 2.0f) * dx;
        p.pos.y = float(layer) * dy;
        p.pos.z = (float(k / cols) - float(rows - 1) / 2.0f) * dz;
        if (fish) p.rot.z = qm::PI / 2;
        return p;
    };
}

std::string StackView::key_of(const std::vector<std::string_view>& shown, size_t length) {
    std::string k;
    key_into(k, shown, length);
    return k;
}

void StackView::key_into(std::string& k, const std::vector<std::string_view>& shown,
                         size_t length) {
    // The full length leads the key, as in "12#a,b". A list that grows while its visible tail
    // reads the same therefore still gets a new key.
    char digits[24];
    const int nd = std::snprintf(digits, sizeof digits, "%zu", length);
    k.assign(digits, size_t(std::max(0, nd)));
    k += '#';
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i) k += ',';
        k += shown[i];
    }
}

void StackView::sync(const qm::Json& list) {
    // Only the last max_vis items show; a store of a thousand is not walked every frame.
    const size_t len = list.is_array() ? list.size() : 0;
    // A negative max_vis is raised to 0 before the cast, which would otherwise make it huge. For
    // 10 items and a limit of 4, n is 4 and items 6 to 9 show.
    const size_t n = std::min(len, size_t(std::max(0, max_vis)));
    std::vector<std::string_view>& shown = shown_buf_;
    shown.clear();
    for (size_t i = len - n; i < len; ++i) {
        const qm::Json& v = list[i];
        // An entry that isn't a string still takes its place, as an empty item, so the others keep
        // their positions.
        shown.push_back(v.is_string() ? std::string_view(v.get_ref<const std::string&>())
                                      : std::string_view());
    }
    sync_shown(shown, len);
}

void StackView::sync(const std::vector<std::string>& list) {
    const size_t len = list.size();
    const size_t n = std::min(len, size_t(std::max(0, max_vis)));
    std::vector<std::string_view>& shown = shown_buf_;
    shown.assign(list.end() - long(n), list.end());
    sync_shown(shown, len);
}

bool StackView::same_as_last(const std::vector<std::string_view>& shown, size_t length) const {
    // The last key is still ours (nobody reset it) and the list shows what it showed: the key
    // would come out the same, so it is not built.
    if (length != last_len_ || shown.size() != last_shown_.size() || _key != last_key_)
        return false;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != last_shown_[i]) return false;
    return true;
}

void StackView::sync_shown(const std::vector<std::string_view>& shown, size_t len) {
    if (same_as_last(shown, len)) return;
    const size_t n = shown.size();
    // The key is built in a buffer the view keeps and copied into keys that keep their room,
    // so a stack that changes every frame (a store under a busy belt) allocates nothing here.
    key_into(key_buf_, shown, len);
    // Recorded before the key is compared, so both ways out below leave the next call something to
    // match against.
    last_len_ = len;
    last_shown_.assign(shown.begin(), shown.end());
    // The keys can agree although the quick test failed, for instance when only last_key_ was out
    // of step. Bringing it level lets the next call take the short way.
    if (key_buf_ == _key) {
        last_key_ = _key;
        return;
    }
    _key = key_buf_;
    last_key_ = _key;

    qm::Node* anchor = scene_ ? scene_->get(parent) : nullptr;
    if (!anchor) return;
    if (slots_.size() < size_t(max_vis)) slots_.resize(size_t(max_vis));
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        qm::Node* obj = scene_->get(s.node);
        // Slots past the shown items are hidden, not freed: when a stack drops from 5 to 3, slots
        // 3 and 4 keep their nodes and can return without a rebuild.
        if (i >= n) {
            if (obj) obj->hide();
            continue;
        }
        const std::string_view item = shown[i];
        std::string want = kind_of(item);
        // Read before anything is hidden or replaced, so the pop at the end plays only for items
        // that newly appear or change kind.
        bool was_visible = obj && obj->visible;
        if (!obj || s.kind != want) {
            if (obj) scene_->queue_free(obj);
            if (want == "can")
                obj = make_can(*scene_);
            else if (want == "pack")
                obj = make_pack(*scene_);
            else
                obj = make_fish(*scene_, want.substr(5));
            // Kept hidden until it has been placed and styled below.
            obj->hide();
            anchor->add_child(obj);
            s.node = obj->handle();
            s.kind = want;
            was_visible = false;
            ++made_;
        }
        const bool fish = want.rfind("fish|", 0) == 0;
        Place p = layout ? layout(int(i), fish) : Place{};
        obj->set_position(p.pos);
        obj->set_euler(p.rot);
        // For a fitted pack this scales the holder, while the fit sits on its child, so the two
        // multiply: a width of 0.3 becomes 0.54.
        obj->set_scale(want == "pack" ? 1.8f : 1.0f);
        // The variant is no part of the kind, so a reused node must be styled again here to follow
        // its item.
        style(obj, item);
        obj->show();
        if (!was_visible) Style::get().pop(obj, 0.3f, 0.28f);
    }
}

qm::Node* StackView::slot_node(int i) const {
    if (!scene_ || i < 0 || size_t(i) >= slots_.size()) return nullptr;
    return scene_->get(slots_[size_t(i)].node);
}

const std::string& StackView::slot_kind(int i) const {
    static const std::string none;
    if (i < 0 || size_t(i) >= slots_.size()) return none;
    return slots_[size_t(i)].kind;
}

// ---- fitting --------------------------------------------------------------------------------

StackView::Fit StackView::fit_box(const qm::Aabb& box, const qm::vec3& size, bool stretch) {
    // An axis of `size` at zero or below is left out of the fit. A 2 × 1 × 4 box fitted to {0, 0,
    // 1} is scaled by 0.25 on all axes; with `stretch` only z shrinks and the others stay at 1.
    Fit f;
    qm::vec3 b = box.valid() ? box.size() : qm::vec3(1);
    // A flat model has an axis of no extent; the floor keeps the divisions finite.
    b = glm::max(b, qm::vec3(0.001f));
    if (stretch) {
        for (int a = 0; a < 3; ++a) f.scale[a] = size[a] > 0 ? size[a] / b[a] : 1.0f;
    } else {
        // Minus one means no axis seen yet. After that the smallest ratio wins, so the model stays
        // within every size asked for.
        float s = -1;
        for (int a = 0; a < 3; ++a)
            if (size[a] > 0) s = s < 0 ? size[a] / b[a] : std::min(s, size[a] / b[a]);
        // No axis asked for: nothing to fit into, so the model keeps its own size.
        f.scale = qm::vec3(s > 0 ? s : 1.0f);
    }
    const qm::vec3 c = box.valid() ? box.center() : qm::vec3(0);
    const float low = box.valid() ? box.min.y : 0.0f;
    // Centres the model over the origin in x and z and rests its lowest point at y = 0. The offset
    // uses scaled lengths: a bottom at −0.5 under a scale of 2 is lifted by 1.
    f.offset = {-c.x * f.scale.x, -low * f.scale.y, -c.z * f.scale.z};
    return f;
}

qm::Node* StackView::fitted(qm::Scene& scene, std::string_view path, const qm::vec3& size,
                            bool stretch) {
    return fitted_model(scene, "meshy/" + std::string(path), size, stretch);
}

qm::Node* StackView::fitted_model(qm::Scene& scene, std::string_view full_path,
                                  const qm::vec3& size, bool stretch) {
    struct Cached {
        bool missing = false;
        Fit fit;
    };
    // Only the fit, or the fact that the model is missing, is kept; each call makes its own
    // instance. Size and `stretch` belong to the key because they change the fit.
    static std::map<std::tuple<std::string, float, float, float, bool>, Cached> cache;
    const std::string full(full_path);
    const std::string_view path = full_path.starts_with("meshy/") ? full_path.substr(6) : full_path;
    auto key = std::make_tuple(full, size.x, size.y, size.z, stretch);
    auto it = cache.find(key);
    if (it != cache.end() && it->second.missing) return nullptr;
    qm::Node* model = models::instance(scene, full, nullptr);
    if (!model) {
        cache[key].missing = true;
        return nullptr;
    }
    if (it == cache.end()) {
        Cached c;
        c.fit = fit_box(model->subtree_bounds(model), size, stretch);
        it = cache.emplace(key, c).first;
    }
    // The fit goes on the child, leaving the holder's own position, rotation and scale free for
    // the caller. The "textured" mark keeps `style` from tinting the model.
    qm::Node* holder = scene.create_detached(std::string(path));
    holder->mark("textured");
    holder->add_child(model);
    model->set_scale(it->second.fit.scale);
    model->set_position(it->second.fit.offset);
    return holder;
}

// ---- item factories ---------------------------------------------------------------------------

qm::Node* StackView::make_fish(qm::Scene& scene, std::string_view species) {
    std::string path = "fish/" + std::string(species) + ".glb";
    // Only z is asked for, so the fish keeps its proportions and comes out FISH_LEN long.
    if (qm::Node* n = fitted(scene, path, {0, 0, FISH_LEN})) return n;
    qm::Node* n = models::instance(scene, "food/fish.glb");
    return n ? n : scene.create_detached("fish");
}

qm::Node* StackView::make_pack(qm::Scene& scene) {
    // Stretched, so each side matches its size exactly even if the model's proportions differ.
    if (qm::Node* n = fitted(scene, "props/fillet_pack.glb", {0.3f, 0.2f, 0.26f}, true)) return n;
    qm::Node* n = models::instance(scene, "survival/box.glb");
    return n ? n : scene.create_detached("pack");
}

qm::Node* StackView::make_can(qm::Scene& scene) {
    if (qm::Node* n = fitted(scene, "props/can.glb", {0.3f, 0.32f, 0.3f})) return n;
    static qm::MeshRef body = qm::mesh::cylinder(0.15f, 0.15f, 0.3f, 12);
    static qm::MeshRef band = qm::mesh::cylinder(0.155f, 0.155f, 0.12f, 12);
    static qm::MeshRef lid = qm::mesh::cylinder(0.14f, 0.14f, 0.02f, 12);
    auto metal = [](uint32_t rgb) {
        auto m = qm::make_material(models::col(rgb), 0.45f);
        m->metallic = 0.3f;
        return m;
    };
    static qm::MaterialRef red = metal(0xE5483D), white = metal(0xF4F4EE), silver = metal(0xC9D1D9);
    qm::Node* root = scene.create_detached("can");
    auto part = [&](const qm::MeshRef& m, const qm::MaterialRef& mat, float y) {
        qm::Node* p = scene.create("", root);
        p->set_mesh(m, mat);
        p->set_position({0, y, 0});
    };
    // The parts add up to the 0.32 height asked of the model: the body spans 0 to 0.3 and the lid
    // 0.3 to 0.32. The band is 0.005 wider in radius, so it shows outside the body.
    part(body, red, 0.15f);
    part(band, white, 0.15f);
    part(lid, silver, 0.31f);
    return root;
}

qm::MaterialRef StackView::overlay_for(std::string_view variant) {
    static qm::MaterialRef shiny = qm::make_additive({0.55f, 0.75f, 0.95f, 1.0f});
    static qm::MaterialRef golden = qm::make_additive({1.0f, 0.7f, 0.1f, 1.0f});
    static qm::MaterialRef rainbow = qm::make_rainbow_overlay(0.6f);
    if (variant == "shiny") return shiny;
    if (variant == "golden") return golden;
    if (variant == "rainbow") return rainbow;
    return nullptr;
}

void StackView::style(qm::Node* obj, std::string_view item) {
    if (!obj) return;
    qm::MaterialRef overlay = overlay_for(field(item, 2));
    const bool plain_fish = field(item, 0) == "raw" && !obj->has_mark("textured");
    qm::MaterialRef tint;
    if (plain_fish) {
        static std::unordered_map<std::string, qm::MaterialRef> by_species;
        const Data::Fish& f = Data::fish(field(item, 1));
        qm::MaterialRef& m = by_species[std::string(f.id)];
        if (!m) {
            m = qm::make_material(models::col(f.colour), 0.5f);
            m->metallic = 0.15f;
            m->vertex_colors = true;
        }
        tint = m;
    }
    each_mesh(obj, [&](qm::Node& n) {
        // Assigned even when null, which takes the last variant's overlay off a reused node.
        n.mesh->overlay = overlay;
        if (tint) {
            n.mesh->material = tint;
            // Per-surface materials are dropped too, leaving the species tint as the mesh's one
            // base material.
            n.mesh->surface_materials.clear();
            // The node is already in the scene, so it will not be styled again on its own.
            if (n.in_tree()) Style::get().style_node(n);
        }
    });
}
