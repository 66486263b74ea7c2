/*
 * Measures children first and then places them in rows, columns and grids. Heights depend on
 * widths because text may wrap, so the horizontal split is settled before a child is asked for its
 * height. Measuring and placing share the same width helpers, which keeps the reported minimum
 * height in step with what arrange produces. Hidden and freed children take no space, as the lists
 * come from layout_children.
 */
#include "engine/ui/boxes.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

// Each child starts at its minimum width, and the expanding ones split what is left in proportion
// to stretch. With w 300, separation 10, minimums 50, 50 and 80, and stretch 1 and 3 on the last
// two, used is 200 and the spare 100 gives 50, 75 and 155.
std::vector<float> BoxContainer::row_widths(const std::vector<Control*>& kids, float w) {
    std::vector<float> out(kids.size());
    float used = separation * float(kids.size() > 0 ? kids.size() - 1 : 0), stretch_sum = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        out[i] = kids[i]->min_width();
        used += out[i];
        if (kids[i]->expand_h) stretch_sum += std::max(0.0f, kids[i]->stretch);
    }
    const float extra = w - used;
    // Too little room leaves the minimums as they are, so the row overflows rather than shrinks.
    // The stretch_sum test also prevents a division by zero.
    if (extra > 0 && stretch_sum > 0)
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i]->expand_h) out[i] += extra * std::max(0.0f, kids[i]->stretch) / stretch_sum;
    return out;
}

float BoxContainer::content_min_width() {
    const auto kids = layout_children();
    float w = 0;
    for (Control* c : kids) w = vertical_ ? std::max(w, c->min_width()) : w + c->min_width();
    if (!vertical_ && !kids.empty()) w += separation * float(kids.size() - 1);
    return w;
}

float BoxContainer::content_min_height(float width) {
    const auto kids = layout_children();
    float h = 0;
    if (vertical_) {
        for (Control* c : kids) h += c->min_height(width);
        if (!kids.empty()) h += separation * float(kids.size() - 1);
    } else {
        const std::vector<float> ws = row_widths(kids, width);
        for (size_t i = 0; i < kids.size(); ++i) h = std::max(h, kids[i]->min_height(ws[i]));
    }
    return h;
}

void BoxContainer::arrange() {
    const auto kids = layout_children();
    if (kids.empty()) return;
    if (!vertical_) {
        const std::vector<float> ws = row_widths(kids, size.x);
        float total = separation * float(kids.size() - 1);
        for (float w : ws) total += w;
        float x = 0;
        // About zero once a child has taken the spare width, so align shows only if nothing
        // stretched. A negative value leaves x at 0.
        const float left = size.x - total;
        if (left > 0 && align == SizeFlag::Center) x = std::round(left * 0.5f);
        if (left > 0 && align == SizeFlag::End) x = left;
        for (size_t i = 0; i < kids.size(); ++i) {
            fit_child(*kids[i], x, 0, ws[i], size.y);
            x += ws[i] + separation;
        }
        return;
    }
    std::vector<float> hs(kids.size());
    float used = separation * float(kids.size() - 1), stretch_sum = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        hs[i] = kids[i]->min_height(size.x);
        used += hs[i];
        if (kids[i]->expand_v) stretch_sum += std::max(0.0f, kids[i]->stretch);
    }
    // For height 200, separation 10 and fixed children of 40 and 60, extra is 90: Center starts at
    // y 45 and End at 90.
    const float extra = size.y - used;
    float y = 0;
    if (extra > 0 && stretch_sum > 0) {
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i]->expand_v) hs[i] += extra * std::max(0.0f, kids[i]->stretch) / stretch_sum;
    } else if (extra > 0 && align == SizeFlag::Center) {
        y = std::round(extra * 0.5f);
    } else if (extra > 0 && align == SizeFlag::End) {
        y = extra;
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        fit_child(*kids[i], 0, y, size.x, hs[i]);
        y += hs[i] + separation;
    }
}

std::vector<float> Grid::column_widths(const std::vector<Control*>& kids, float w) {
    // A column count of zero or less would break the modulo below, so it counts as one.
    const int cols = std::max(1, columns);
    std::vector<float> cw(size_t(cols), 0.0f);
    std::vector<bool> expand(size_t(cols), false);
    for (size_t i = 0; i < kids.size(); ++i) {
        cw[i % size_t(cols)] = std::max(cw[i % size_t(cols)], kids[i]->min_width());
        if (kids[i]->expand_h) expand[i % size_t(cols)] = true;
    }
    // A width of 0 asks for the bare minimums, as content_min_width does. Otherwise expanding
    // columns share the spare width equally, whatever their stretch: w 320 with gaps of 20 and
    // minimums of 240 gives two such columns 30 each.
    if (w > 0) {
        float used = h_separation * float(cols - 1);
        int n_exp = 0;
        for (int c = 0; c < cols; ++c) {
            used += cw[size_t(c)];
            n_exp += expand[size_t(c)] ? 1 : 0;
        }
        if (w > used && n_exp > 0)
            for (int c = 0; c < cols; ++c)
                if (expand[size_t(c)]) cw[size_t(c)] += (w - used) / float(n_exp);
    }
    return cw;
}

float Grid::content_min_width() {
    const auto kids = layout_children();
    const std::vector<float> cw = column_widths(kids, 0);
    float w = h_separation * float(std::max(1, columns) - 1);
    for (float c : cw) w += c;
    return w;
}

float Grid::content_min_height(float width) {
    const auto kids = layout_children();
    const size_t cols = size_t(std::max(1, columns));
    const std::vector<float> cw = column_widths(kids, width);
    float h = 0;
    size_t rows = 0;
    // Seven children in three columns start rows at 0, 3 and 6, giving three rows and two gaps;
    // the min keeps the short last row inside the list.
    for (size_t r0 = 0; r0 < kids.size(); r0 += cols, ++rows) {
        float row = 0;
        for (size_t i = r0; i < std::min(kids.size(), r0 + cols); ++i)
            row = std::max(row, kids[i]->min_height(cw[i - r0]));
        h += row;
    }
    return rows > 0 ? h + v_separation * float(rows - 1) : 0;
}

void Grid::arrange() {
    const auto kids = layout_children();
    const int cols = std::max(1, columns);
    const std::vector<float> cw = column_widths(kids, size.x);
    float y = 0;
    for (size_t r0 = 0; r0 < kids.size(); r0 += size_t(cols)) {
        float row = 0;
        for (size_t i = r0; i < std::min(kids.size(), r0 + size_t(cols)); ++i)
            row = std::max(row, kids[i]->min_height(cw[i - r0]));
        float x = 0;
        for (size_t i = r0; i < std::min(kids.size(), r0 + size_t(cols)); ++i) {
            fit_child(*kids[i], x, y, cw[i - r0], row);
            x += cw[i - r0] + h_separation;
        }
        y += row + v_separation;
    }
}

}  // namespace qm::ui
