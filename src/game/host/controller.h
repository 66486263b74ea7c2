#pragma once
// Controller: one subsystem of the harbour scene. The scene makes every controller of its table
// in table order, then calls start() on each in the same order, so a controller may look up its
// siblings and subscribe to the harbour's events in start() knowing that all of them exist.
//
// Every hook has a default that does nothing, so a controller overrides only what it takes
// part in. Which hooks the scene calls, and in what order, is the table's business
// (harbour_scene.cpp), never the controller's: a controller does not forward input to another.
#include <glm/vec2.hpp>
#include <string_view>

#include "engine/core/json.h"

class Controller {
public:
    virtual ~Controller() = default;

    // All controllers exist: find siblings and subscribe here, not in the constructor.
    virtual void start() {}
    // One frame, in the table's frame order.
    virtual void step(double /*dt*/) {}
    // A tap on open ground and the start of a touch, in window pixels, offered in the table's
    // tap and touch orders; true when this controller took it (later ones do not see it).
    virtual bool tap(glm::vec2 /*px*/) { return false; }
    virtual bool touch(glm::vec2 /*px*/) { return false; }
    // The back request, offered top screen first; true when it closed something.
    virtual bool back() { return false; }
    // Before every save, harbour switch and rebirth: write the live state this controller owns
    // into the record.
    virtual void write_record(qm::Json& /*state*/) {}
    // The side bar's and the shop's screens by id ("orders", "calendar", ...).
    virtual bool opens(std::string_view /*screen*/) const { return false; }
    virtual void open(std::string_view /*screen*/) {}
};
