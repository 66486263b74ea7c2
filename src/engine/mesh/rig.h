#pragma once
// Rigid-part rigs: a character is a tree of nodes (torso, head, arms, legs) and each node is a
// bone. An AnimationClip holds key frames for bones by name; an AnimationPlayer on the model's
// root node plays clips on the bones below it, cross-fading from the previous clip, at a speed.
// Clips from a glTF file and clips written in code are the same thing.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/math.h"

namespace qm {

class Node;

template <class T>
struct Keys {
    std::vector<float> times;
    std::vector<T> values;
    bool empty() const { return times.empty(); }
    void add(float t, const T& v) {
        times.push_back(t);
        values.push_back(v);
    }
};

struct BoneTrack {
    std::string bone;
    Keys<vec3> position;
    Keys<quat> rotation;
    Keys<vec3> scale;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<BoneTrack> tracks;

    BoneTrack& track(std::string_view bone);  // found or added
    // Key-frame helpers for clips written in code; rotations as yaw-pitch-roll radians.
    AnimationClip& rot(std::string_view bone, float t, const vec3& euler);
    AnimationClip& pos(std::string_view bone, float t, const vec3& p);
};
using ClipRef = std::shared_ptr<AnimationClip>;

struct BonePose {
    vec3 pos{0.0f};
    quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 scale{1.0f};
};

class AnimationPlayer {
public:
    explicit AnimationPlayer(Node& owner) : owner_(owner) {}

    void add(ClipRef clip);
    bool has(std::string_view name) const;
    AnimationClip* clip(std::string_view name) const;
    std::vector<std::string> names() const;
    void set_loop(std::string_view name, bool loop);

    // Switches to `name` with a cross-fade of `blend` seconds. Nothing happens when the clip is
    // unknown or already playing (so calling it every frame is fine); use set_speed() to change
    // the speed of the running clip.
    void play(std::string_view name, float blend = 0.15f, float speed = 1.0f);
    void stop();  // holds the current pose
    const std::string& current() const { return current_; }
    bool playing() const { return !current_.empty() && !stopped_; }
    float position() const { return time_; }
    void seek(float t) { time_ = t; }
    float speed() const { return speed_; }
    void set_speed(float s) { speed_ = s; }
    // A non-looping clip that reached its end (it holds its last frame).
    bool finished() const;

    void update(double dt);
    // Whether players put their poses on the bones. A run that nobody sees turns this off: the
    // clips, their clocks and their blends run on as ever, only the bones stay where they are.
    static void set_posing(bool on);
    // Samples one clip at one time into poses per bone (exposed for tests and tools).
    static BonePose sample(const BoneTrack& t, float time, const BonePose& rest);

private:
    struct Bone {
        std::string name;
        BonePose rest;
        uint32_t index, gen;  // the node's handle
    };
    // The bone of that name (found in the model on first use); `hint` is where it may be.
    Bone* bone(std::string_view name, size_t hint = size_t(-1));
    void apply();

    Node& owner_;
    std::unordered_map<std::string, ClipRef> clips_;
    std::vector<Bone> bones_;
    std::string current_;
    float time_ = 0, speed_ = 1;
    bool stopped_ = false;
    ClipRef from_;
    float from_time_ = 0, from_speed_ = 1;
    float blend_ = 0, blend_elapsed_ = 0;
};

// The node named `bone` under `model` (the model itself when it has that name).
Node* find_bone(Node* model, std::string_view bone);
// Hangs `object` under the named bone; false (and nothing changes) when there is no such bone.
bool attach_to_bone(Node* model, std::string_view bone, Node* object);

}  // namespace qm
