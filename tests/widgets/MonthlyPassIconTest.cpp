// The stage popup's monthly pass mark on its shipped template: shown only for a coin-rush stage, and there exactly
// while the pass runs, looked at again every frame.

#include <cstdint>

#include "WidgetFixture.h"
#include "core/Time.h"
#include "engine/ui/Graphic.h"
#include "widgets/MonthlyPassIcon.h"

namespace Vesk::Testing {
namespace {

using MonthlyPassIconTest = WidgetTest;

TEST_F(MonthlyPassIconTest, OnlyACoinRushStageShowsTheMarkAndOnlyWhileThePassRuns) {
    int64_t now = 1'775'001'600'000;
    const auto clock = Clock::Set([&now] { return now; });
    user->monthlyPassStatus.isActive = true;
    user->monthlyPassStatus.expiredAt = now + 10'000;

    auto& mark = Instantiate<MonthlyPassIcon>("Widget/MonthlyPassIcon", canvas);
    const Image& image = *mark._monthlyPassIconImage;
    Frames(1);
    EXPECT_FALSE(image.IsEnabled()) << "nothing is shown before a stage says what it is";

    // Another stage never shows it, however long the pass runs.
    mark.Init(false);
    Frames(2);
    EXPECT_FALSE(image.IsEnabled());

    // A coin-rush stage shows it at once, and loses it in the frame the pass has run out.
    mark.Init(true);
    EXPECT_TRUE(image.IsEnabled());
    now += 9'000;
    Frames(1);
    EXPECT_TRUE(image.IsEnabled());
    now += 2'000;
    Frames(1);
    EXPECT_FALSE(image.IsEnabled());

    // A pass bought meanwhile is seen the next frame; switched to another stage, the mark goes and stays gone.
    user->monthlyPassStatus.isActive = true;
    user->monthlyPassStatus.expiredAt = now + 10'000;
    Frames(1);
    EXPECT_TRUE(image.IsEnabled());
    mark.Init(false);
    EXPECT_FALSE(image.IsEnabled());
    Frames(2);
    EXPECT_FALSE(image.IsEnabled());
}

}  // namespace
}  // namespace Vesk::Testing
