#include "platform/forms.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "catalogue/category_order_form.h"
#include "reminders/reminder_window.h"
#include "system/hotkey_form.h"

using namespace korvane;

namespace {

// The launcher's three forms, as their rooms lay them out at 96 DPI.
std::vector<Form> launcher_forms() {
    std::vector<Form> forms;
    forms.push_back(make_hotkey_form());
    forms.push_back(make_reminder_form());
    forms.push_back(make_category_order_form());
    return forms;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// At 150 % and 200 % every control of every form is at exactly 1.5 and 2 times its place and
// size; at 96 DPI it is where the form has it.
TEST(FormsOnScreen, EveryControlIsAtItsPlaceTimesTheScale) {
    for (const Form& form : launcher_forms())
        for (const FormControl& c : form.controls) {
            EXPECT_EQ(form_rect_on_screen(DisplayScale{96}, c.rect), c.rect) << form.title << " " << c.name;
            EXPECT_EQ(form_rect_on_screen(DisplayScale{192}, c.rect),
                      (Rect{2 * c.rect.x, 2 * c.rect.y, 2 * c.rect.width, 2 * c.rect.height}))
                << form.title << " " << c.name;
            // Places and sizes of an even number of pixels scale to whole pixels at 150 %; the
            // odd ones round their edges to the nearest pixel, halves away from zero.
            const Rect at_144 = form_rect_on_screen(DisplayScale{144}, c.rect);
            const auto edge = [](int v) { return (3 * v + 1) / 2; };
            EXPECT_EQ(at_144,
                      (Rect{edge(c.rect.x), edge(c.rect.y), edge(c.rect.x + c.rect.width) - edge(c.rect.x),
                            edge(c.rect.y + c.rect.height) - edge(c.rect.y)}))
                << form.title << " " << c.name;
        }
}

// From 100 % to 500 % and in between, a control inside the form stays inside its scaled size,
// and controls apart at 96 DPI never overlap: their edges scale, not their widths.
TEST(FormsOnScreen, NothingOverflowsOrOverlapsAtAnyScale) {
    for (const Form& form : launcher_forms())
        for (const int dpi : {96, 120, 144, 168, 192, 240, 288, 480}) {
            const DisplayScale scale{dpi};
            const int width = scale.scaled(form.width), height = scale.scaled(form.height);
            for (size_t i = 0; i < form.controls.size(); ++i) {
                const FormControl& c = form.controls[i];
                const Rect r = form_rect_on_screen(scale, c.rect);
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height)
                    << form.title << " " << c.name << " at " << dpi;
                EXPECT_GT(r.width, 0) << c.name;
                EXPECT_GT(r.height, 0) << c.name;
                // A group box holds the controls drawn inside it: only the others must not meet.
                if (c.kind == ControlKind::group_box) continue;
                for (size_t k = i + 1; k < form.controls.size(); ++k) {
                    const FormControl& other = form.controls[k];
                    if (other.kind == ControlKind::group_box || overlap(c.rect, other.rect)) continue;
                    EXPECT_FALSE(overlap(r, form_rect_on_screen(scale, other.rect)))
                        << form.title << ": " << c.name << " and " << other.name << " at " << dpi;
                }
            }
        }
}

TEST(FormsOnScreen, ExtremeMeasuresNeitherVanishNorOverflow) {
    // Below 100 % (Wine allows any DPI) a control keeps at least a pixel each way.
    EXPECT_EQ(form_rect_on_screen(DisplayScale{24}, {1, 1, 1, 1}), (Rect{1, 1, 1, 1}));
    EXPECT_EQ(form_rect_on_screen(DisplayScale{48}, {3, 0, 1, 2}), (Rect{2, 0, 1, 1}));
    // Places near the int limit stop there.
    const Rect huge = form_rect_on_screen(DisplayScale{480}, {INT_MAX / 2, 0, INT_MAX / 2, 10});
    EXPECT_EQ(huge.x, INT_MAX);
    EXPECT_EQ(huge.height, 50);
    EXPECT_GE(huge.width, 1);
}

} // namespace
