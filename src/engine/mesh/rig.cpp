/*
 * Plays key-frame clips on a tree of nodes. play() picks the clip and keeps the outgoing one for
 * the fade, update() advances both clocks, and apply() samples the clips, blends them and writes
 * the result to the nodes. Bones are looked up by name once, then kept as node handles together
 * with the rest pose they had at that moment, which fills in whatever a clip leaves out. Since
 * seek() and set_speed() only set values, their effect shows at the next update().
 */
#include "engine/mesh/rig.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qm {

BoneTrack& AnimationClip::track(std::string_view bone) {
    for (auto& t : tracks)
        if (t.bone == bone) return t;
    // Adding may move the whole list, so a reference from an earlier call must not be kept across
    // this one. One track per bone is what apply() counts on.
    tracks.push_back({});
    tracks.back().bone = std::string(bone);
    return tracks.back();
}

AnimationClip& AnimationClip::rot(std::string_view bone, float t, const vec3& e) {
    // Keys are appended, not sorted, and locate() searches them by halves: add them in rising time
    // for each bone.
    track(bone).rotation.add(t, euler_yxz(e));
    return *this;
}

AnimationClip& AnimationClip::pos(std::string_view bone, float t, const vec3& p) {
    track(bone).position.add(t, p);
    return *this;
}

namespace {

// Index of the key at or before `t` and the blend toward the next one.
template <class T>
bool locate(const Keys<T>& k, float t, size_t& i, float& f) {
    if (k.empty()) return false;
    // Finds the first key after `t` and steps back one. With keys at 0, 0.5 and 1, t = 0.6 gives i
    // = 1 and f = 0.1 / 0.5 = 0.2. Before the first key the first value holds.
    auto it = std::upper_bound(k.times.begin(), k.times.end(), t);
    if (it == k.times.begin()) {
        i = 0, f = 0;
        return true;
    }
    i = size_t(it - k.times.begin()) - 1;
    // Past the last key its value holds; f = 0 also keeps the samplers from reading a key beyond
    // the end.
    if (i + 1 >= k.times.size()) {
        f = 0;
        return true;
    }
    float span = k.times[i + 1] - k.times[i];
    // Keys practically at the same time would divide by almost nothing, so the earlier one is
    // held.
    f = span > 1e-9f ? (t - k.times[i]) / span : 0.0f;
    return true;
}

vec3 sample_vec(const Keys<vec3>& k, float t, const vec3& def) {
    size_t i;
    float f;
    if (!locate(k, t, i, f)) return def;
    if (f == 0) return k.values[i];
    return glm::mix(k.values[i], k.values[i + 1], f);
}

quat sample_quat(const Keys<quat>& k, float t, const quat& def) {
    size_t i;
    float f;
    if (!locate(k, t, i, f)) return def;
    if (f == 0) return k.values[i];
    return glm::slerp(k.values[i], k.values[i + 1], f);
}

float wrap_time(const AnimationClip& c, float t) {
    if (c.length <= 0) return 0;
    if (c.loop) {
        // fmod keeps the sign of `t`, which matters when a clip runs backwards: with length 2, 5
        // becomes 1, and -0.5 becomes 1.5.
        float w = std::fmod(t, c.length);
        return w < 0 ? w + c.length : w;
    }
    return std::clamp(t, 0.0f, c.length);
}

}  // namespace

BonePose AnimationPlayer::sample(const BoneTrack& t, float time, const BonePose& rest) {
    BonePose p;
    // Each channel stands alone: one without keys takes its value from the rest pose.
    p.pos = sample_vec(t.position, time, rest.pos);
    p.rot = sample_quat(t.rotation, time, rest.rot);
    p.scale = sample_vec(t.scale, time, rest.scale);
    return p;
}

void AnimationPlayer::add(ClipRef clip) {
    if (!clip) return;
    // A clip of the same name is replaced. A fade already running out of the old one goes on, as
    // `from_` holds its own reference.
    clips_[clip->name] = std::move(clip);
}

bool AnimationPlayer::has(std::string_view name) const {
    return clips_.count(std::string(name)) > 0;
}

AnimationClip* AnimationPlayer::clip(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> AnimationPlayer::names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : clips_) out.push_back(k);
    // The map has no fixed order; sorting makes the list the same each time.
    std::sort(out.begin(), out.end());
    return out;
}

void AnimationPlayer::set_loop(std::string_view name, bool loop) {
    // The flag lives in the clip, so this changes it for every player sharing that clip.
    if (AnimationClip* c = clip(name)) c->loop = loop;
}

namespace {
// One switch for all players, not one per player.
bool g_posing = true;
}  // namespace

void AnimationPlayer::set_posing(bool on) {
    g_posing = on;
}

void AnimationPlayer::play(std::string_view name, float blend, float speed) {
    if (!has(name)) return;
    // A stopped clip does pass here: it starts again from 0, fading out of the pose it was held
    // in.
    if (current_ == name && !stopped_) return;
    if (!current_.empty()) {
        from_ = clips_[current_];
        from_time_ = time_;
        // A stopped clip fades out from its frozen pose instead of starting to move again.
        from_speed_ = stopped_ ? 0.0f : speed_;
    }
    blend_ = from_ ? std::max(0.0f, blend) : 0.0f;
    blend_elapsed_ = 0;
    current_ = std::string(name);
    time_ = 0;
    speed_ = speed;
    stopped_ = false;
    // Applied before `from_` is let go, even without a blend: this call is what returns bones
    // moved only by the old clip to rest.
    apply();
    if (blend_ <= 0) from_.reset();
}

void AnimationPlayer::stop() {
    stopped_ = true;
}

bool AnimationPlayer::finished() const {
    AnimationClip* c = clip(current_);
    // update() clamps the clock to exactly `length`, so the comparison is met at the end. A
    // looping clip never finishes.
    return c && !c->loop && time_ >= c->length;
}

AnimationPlayer::Bone* AnimationPlayer::bone(std::string_view name, size_t hint) {
    // Bones are listed once each, mostly in the order of the first clip's tracks: a track's own
    // index usually finds its bone without comparing names down the list.
    if (hint < bones_.size() && bones_[hint].name == name &&
        owner_.scene().get({bones_[hint].index, bones_[hint].gen}))
        return &bones_[hint];
    for (auto& b : bones_)
        if (b.name == name) {
            Node* n = owner_.scene().get({b.index, b.gen});
            if (n) return &b;
            // An index that matches no node, so the stale handle is not tried again if the search
            // below fails too.
            b.index = 0xFFFFFFFFu;  // the bone went away; look again below
        }
    Node* n = find_bone(&owner_, name);
    if (!n) return nullptr;
    for (auto& b : bones_)
        if (b.name == name) {
            // Only the handle is renewed. The rest pose stays the one first recorded, even if the
            // new node stands differently.
            b.index = n->handle().index, b.gen = n->handle().gen;
            return &b;
        }
    // apply() comes here before it writes to a bone, so the rest pose is taken before this player
    // has moved it. The returned pointer holds only until another bone is added.
    bones_.push_back({std::string(name),
                      {n->position(), n->rotation(), n->scale()},
                      n->handle().index,
                      n->handle().gen});
    return &bones_.back();
}

void AnimationPlayer::update(double dt) {
    if (current_.empty() || stopped_) return;
    time_ += float(dt) * speed_;
    AnimationClip* c = clip(current_);
    // Holds the last frame. A looping clock runs on unwrapped and is folded into the clip when
    // sampled.
    if (c && !c->loop) time_ = std::min(time_, c->length);
    if (from_) {
        from_time_ += float(dt) * from_speed_;
        blend_elapsed_ += float(dt);
    }
    apply();
    // The last blended frame has put bones only the old clip moved back to rest; now let go.
    if (from_ && blend_elapsed_ >= blend_) from_.reset();
}

void AnimationPlayer::apply() {
    // Skips only the writing; the callers have already moved the clocks, so posing can resume at
    // the right moment.
    if (!g_posing) return;
    AnimationClip* to = clip(current_);
    if (!to) return;
    // The share of the new clip: 0.05 s into a 0.2 s fade gives 0.25. Without a fade it is 1 and
    // the old clip is not sampled.
    float w = from_ && blend_ > 0 ? std::clamp(blend_elapsed_ / blend_, 0.0f, 1.0f) : 1.0f;
    float tt = wrap_time(*to, time_);
    auto pose_of = [](const AnimationClip& c, std::string_view name, float t,
                      const BonePose& rest) {
        for (const auto& tr : c.tracks)
            if (tr.bone == name) return sample(tr, t, rest);
        return rest;
    };
    // A clip has one track per bone (track() finds or adds), so the track at hand is the bone's
    // track in its own clip: only the other clip of a cross-fade is searched by name.
    auto set = [&](const BoneTrack& track, size_t hint, bool of_to) {
        Bone* b = bone(track.bone, hint);
        // A track for a bone this model lacks is passed over, so one clip can serve models with
        // different parts.
        if (!b) return;
        Node* n = owner_.scene().get({b->index, b->gen});
        if (!n) return;
        // A bone that only the old clip moves has the rest pose as its target.
        BonePose p = of_to ? sample(track, tt, b->rest) : b->rest;
        if (w < 1.0f && from_) {
            const float ft = wrap_time(*from_, from_time_);
            BonePose q =
                of_to ? pose_of(*from_, track.bone, ft, b->rest) : sample(track, ft, b->rest);
            p.pos = glm::mix(q.pos, p.pos, w);
            p.rot = glm::slerp(q.rot, p.rot, w);
            p.scale = glm::mix(q.scale, p.scale, w);
        }
        // All three channels are written even if the track keys just one, so a transform set by
        // other code on an animated bone lasts only until the next apply().
        n->set_position(p.pos);
        n->set_rotation(p.rot);
        n->set_scale(p.scale);
    };
    // The first clip fills `bones_` in this same order, which makes `i` a good hint. A missing
    // bone shifts the later ones, and those are found by name.
    for (size_t i = 0; i < to->tracks.size(); ++i) set(to->tracks[i], i, true);
    if (from_)
        for (size_t i = 0; i < from_->tracks.size(); ++i) {
            const BoneTrack& tr = from_->tracks[i];
            bool shared = false;
            // Shared bones were already blended in the first pass; setting them again here would
            // pull them toward rest.
            for (const auto& t2 : to->tracks) shared = shared || t2.bone == tr.bone;
            if (!shared) set(tr, i, false);
        }
}

Node* find_bone(Node* model, std::string_view name) {
    if (!model) return nullptr;
    // The model itself comes first, so a rig whose root is the bone works as well.
    if (model->name == name) return model;
    return model->find(name);
}

bool attach_to_bone(Node* model, std::string_view bone, Node* object) {
    Node* b = find_bone(model, bone);
    // Both are checked before the tree is touched, so a failed call leaves `object` where it was.
    if (!b || !object) return false;
    b->add_child(object);
    return true;
}

}  // namespace qm
