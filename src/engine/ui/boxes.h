#pragma once
// Containers that place their children: a row or a column with a gap between children (the
// children that expand share the space left over, the others keep their minimum size), and a
// grid of a fixed number of columns.
#include "engine/ui/control.h"

namespace qm::ui {

class BoxContainer : public Control {
public:
    explicit BoxContainer(bool vertical, float sep = 0) : separation(sep), vertical_(vertical) {}
    float separation;
    // Where the children sit when none expands and space is left.
    SizeFlag align = SizeFlag::Begin;

    bool is_container() const override { return true; }
    float content_min_width() override;
    float content_min_height(float width) override;
    void arrange() override;

private:
    // Widths of a row's children for a total width `w`.
    std::vector<float> row_widths(const std::vector<Control*>& kids, float w);
    bool vertical_;
};

class HBox : public BoxContainer {
public:
    explicit HBox(float separation = 0) : BoxContainer(false, separation) {}
};

class VBox : public BoxContainer {
public:
    explicit VBox(float separation = 0) : BoxContainer(true, separation) {}
};

class Grid : public Control {
public:
    explicit Grid(int columns = 2, float h_sep = 0, float v_sep = 0)
        : columns(columns), h_separation(h_sep), v_separation(v_sep) {}
    int columns;
    float h_separation, v_separation;

    bool is_container() const override { return true; }
    float content_min_width() override;
    float content_min_height(float width) override;
    void arrange() override;

private:
    std::vector<float> column_widths(const std::vector<Control*>& kids, float w);
};

}  // namespace qm::ui
