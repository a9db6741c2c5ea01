/*
 * Checks PositionOnScreens, which decides where a window with a stored position is shown: kept
 * when enough of it is on a screen, otherwise moved into the primary work area. Each row is one
 * case, tried with a 540 by 450 window.
 */
#include "vcl/Forms.h"

#include <QList>
#include <QRect>
#include <climits>
#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    const char *name;
    QPoint stored;
    QPoint shown;
    int titleBarHeight = 0; // no frame known
};

// GoogleTest finds this by its name and prints the case's name when it fails, not its raw bytes.
void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class Placement : public testing::TestWithParam<PlacementCase>
{
};

// Two screens side by side; the primary one's work area leaves a 30-pixel panel at its top.
TEST_P(Placement, KeepsAWindowPartlyOnAScreenAndMovesOneOffEveryScreen)
{
    const QList<QRect> screens = {QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)};
    const QRect primaryWorkArea(0, 30, 1024, 738);
    EXPECT_EQ(PositionOnScreens(GetParam().stored, QSize(540, 450), GetParam().titleBarHeight,
                                screens, primaryWorkArea),
              GetParam().shown);
}

// A moved window is held within the work area, each coordinate by itself: x at most 1024 - 540 =
// 484, y from 30 to 768 - 450 = 318, so (200, 2000) becomes (200, 318). With a 24-pixel title bar,
// y = -23 leaves one pixel row on the screen and stays, while y = -24 leaves none and moves to 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    testing::Values(PlacementCase{"on_the_primary", {200, 100}, {200, 100}},
                    PlacementCase{"on_the_second", {1500, 500}, {1500, 500}},
                    PlacementCase{"partly_above", {200, -20}, {200, -20}},
                    PlacementCase{"partly_right_of_all", {2200, 100}, {2200, 100}},
                    PlacementCase{"far_above", {200, -100000}, {200, 30}},
                    PlacementCase{"below_the_primary", {200, 2000}, {200, 318}},
                    PlacementCase{"far_right", {2000000000, 100}, {484, 100}},
                    PlacementCase{"at_the_32_bit_limits", {INT_MAX, INT_MIN}, {484, 30}},
                    PlacementCase{"just_off_the_left", {-540, 100}, {0, 100}},
                    // With a frame, only a title bar on a screen lets the window be dragged.
                    PlacementCase{"title_bar_partly_on", {200, -23}, {200, -23}, 24},
                    PlacementCase{"title_bar_above_the_screen", {200, -24}, {200, 30}, 24},
                    PlacementCase{"title_bar_below_all", {200, 1024}, {200, 318}, 24},
                    PlacementCase{"title_bar_on_the_second", {1500, 1000}, {1500, 1000}, 24}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
