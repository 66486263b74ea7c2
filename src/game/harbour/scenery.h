#pragma once
// Scenery: how the harbour's ground answers its upgrades. The pier extension stands once the
// pier is bought; the lighthouse's level opens features (announced with a banner and a toast
// each, the side bar laid out anew) and grows the island's decorations.
#include <string>

#include "game/host/controller.h"

class Harbour;

class Scenery final : public Controller {
public:
    explicit Scenery(Harbour& h);
    ~Scenery() override;
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    void start() override;

private:
    void on_upgraded(const std::string& id);
    Harbour& h_;
    int conn_ = -1;
};
