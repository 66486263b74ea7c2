// Billboard labels: the first look paints at once, later changes wait for the next scene update
// (all changes of a frame in one picture) and come at most ten times a second, a change taken
// back costs nothing, and labels with the same look share one picture.
#include "game/view/label3d.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/render/image.h"
#include "engine/scene/scene.h"

namespace {

const qm::Color WHITE{1, 1, 1, 1}, RED{0.898f, 0.282f, 0.239f, 1}, BLUE{0.063f, 0.188f, 0.29f, 1};

struct LabelFixture : ::testing::Test {
    qm::Scene scene;
    void frame(double dt = 1.0 / 60.0) { scene.update(dt); }
    static qm::ImageRef picture(const Label3D& l) { return l.node()->billboard->image; }
    // The label shows exactly what painting its text afresh gives.
    static bool shows(const Label3D& l, const std::string& text, const qm::Color& fill,
                      const qm::Color& outline) {
        const qm::ImageRef have = picture(l);
        const qm::ImageRef want = paint_text(text, l.font_size, l.outline_px, fill, outline);
        return have && have->w == want->w && have->h == want->h && have->rgba == want->rgba;
    }
};

}  // namespace

TEST_F(LabelFixture, TheFirstLookPaintsAtOnceAndLaterChangesAtTheNextUpdate) {
    Label3D l(scene, nullptr, {0, 2, 0}, 40);
    l.set_text("12/40");
    EXPECT_EQ(l.repaints(), 1);
    ASSERT_TRUE(picture(l));
    // Colours set right after, in the same frame, join at the next update without waiting.
    l.set_colors(WHITE, RED);
    EXPECT_EQ(l.repaints(), 1);
    frame();
    EXPECT_EQ(l.repaints(), 2);
    EXPECT_TRUE(shows(l, "12/40", WHITE, RED));

    // Two changes in one frame make one picture; the text reads new at once.
    frame(0.5);
    l.set_text("13/40");
    l.set_outline_color(BLUE);
    EXPECT_EQ(l.text(), "13/40");
    EXPECT_EQ(l.repaints(), 2);
    frame();
    EXPECT_EQ(l.repaints(), 3);
    EXPECT_TRUE(shows(l, "13/40", WHITE, BLUE));
    // Setting the same look again costs nothing.
    l.set_text("13/40");
    l.set_outline_color(BLUE);
    frame();
    EXPECT_EQ(l.repaints(), 3);
}

TEST_F(LabelFixture, ACounterChangingEveryFrameRepaintsTenTimesASecondAndEndsOnItsLastValue) {
    Label3D l(scene, nullptr, {0, 2, 0}, 48);
    l.set_text("0");
    for (int i = 1; i <= 60; ++i) {
        l.set_text(std::to_string(i));
        frame();
    }
    EXPECT_GE(l.repaints(), 1 + 9);
    EXPECT_LE(l.repaints(), 1 + 10);
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_TRUE(shows(l, "60", WHITE, BLUE));
}

TEST_F(LabelFixture, AChangeTakenBackBeforeItsPaintCostsNothing) {
    Label3D l(scene, nullptr, {0, 2, 0}, 40);
    l.set_text("5/10");
    frame();
    l.set_text("6/10");  // too soon after the first picture: it waits
    frame();
    l.set_text("5/10");
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_EQ(l.repaints(), 1);
    EXPECT_TRUE(shows(l, "5/10", WHITE, BLUE));
}

TEST_F(LabelFixture, AMovedLabelStillGetsItsWaitingPicture) {
    Label3D a(scene, nullptr, {0, 2, 0}, 40);
    a.set_text("1");
    frame(0.5);
    a.set_text("2");
    Label3D b = std::move(a);
    frame();
    EXPECT_EQ(b.repaints(), 2);
    EXPECT_TRUE(shows(b, "2", WHITE, BLUE));
    // Emptied, it shows nothing at all.
    frame(0.5);
    b.set_text("");
    frame();
    EXPECT_EQ(picture(b), nullptr);
}

TEST_F(LabelFixture, LabelsWithOneLookShareAPictureAndAnyDifferenceGetsItsOwn) {
    Label3D a(scene, nullptr, {0, 2, 0}, 40), b(scene, nullptr, {1, 2, 0}, 40),
        c(scene, nullptr, {2, 2, 0}, 40);
    a.set_text("99/100");
    b.set_text("99/100");
    c.set_outline_color(RED);
    c.set_text("99/100");
    frame();
    EXPECT_EQ(picture(a), picture(b));
    EXPECT_NE(picture(a), picture(c));
    EXPECT_TRUE(shows(c, "99/100", WHITE, RED));
}

TEST(Label, WithoutASceneItKeepsItsTextAndPaintsNothing) {
    Label3D l;
    l.set_text("x");
    l.set_colors(WHITE, RED);
    EXPECT_EQ(l.text(), "x");
    EXPECT_EQ(l.repaints(), 0);
    EXPECT_EQ(l.node(), nullptr);
}

// Past the recent pictures' number, the oldest one nobody shows is painted over in place: what
// each label shows must still be exactly its own text, one still shown must never be painted
// over, and a picture painted over must tell the renderer so (a new version).
TEST_F(LabelFixture, PicturesPaintedOverInPlaceKeepEveryShownLabelRight) {
    Label3D kept(scene, nullptr, {0, 2, 0}, 40);
    kept.set_text("Kept 7/9");
    const qm::ImageRef kept_picture = picture(kept);
    const std::vector<uint8_t> kept_pixels = kept_picture->rgba;
    Label3D counter(scene, nullptr, {0, 3, 0}, 40);
    counter.set_text("c0");
    bool painted_over = false;
    for (int i = 1; i <= 80; ++i) {
        counter.set_text("c" + std::to_string(i * 37));
        frame(0.2);
        const qm::ImageRef now = picture(counter);
        if (now && now->version > 1) painted_over = true;
        ASSERT_TRUE(shows(counter, "c" + std::to_string(i * 37), WHITE, BLUE)) << i;
    }
    EXPECT_TRUE(painted_over);
    EXPECT_EQ(picture(kept), kept_picture);
    EXPECT_EQ(kept_picture->rgba, kept_pixels);
    EXPECT_TRUE(shows(kept, "Kept 7/9", WHITE, BLUE));
}
