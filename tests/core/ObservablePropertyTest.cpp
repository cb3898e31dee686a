/*
 * Checks when an observable property calls its listeners and when it lets them go. Adding a
 * listener calls it at once with the current value, and later calls follow only when SetValue
 * brings a different value. Listeners are tied to a receiver's Lifetime, so they stop either by
 * RemoveListener or when that lifetime ends.
 */
#include <gtest/gtest.h>

#include "core/ObservableProperty.h"

namespace Vesk {
namespace {

// End() makes it possible to end the lifetime while the object still exists, so its recorded
// values can be checked afterwards. OnOther stores the negated value to show which handler ran.
struct Watcher : Lifetime {
    std::vector<int32_t> heard;
    void OnLevel(const int32_t& level) { heard.push_back(level); }
    void OnOther(const int32_t& level) { heard.push_back(-level); }
    void End() { EndLifetime(); }
};

TEST(ObservableProperty, ListenersHearChangesOnlyInTheOrderAdded) {
    IntProperty level;
    Watcher a;
    Watcher b;
    std::vector<std::string> order;
    level.AddListener(a, [&order](const int32_t& value) { order.push_back("a" + std::to_string(value)); });
    level.AddListener(b, [&order](const int32_t& value) { order.push_back("b" + std::to_string(value)); });
    // Setting the current value is silent; a0 and b0 come from the two AddListener calls.
    level.SetValue(0);
    level.SetValue(3);
    level.SetValue(3);
    level.SetValue(4);
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "b0", "a3", "b3", "a4", "b4"}));
}

TEST(ObservableProperty, ANewListenerHearsTheCurrentValueAtOnce) {
    StringProperty title("first");
    std::vector<std::string> heard;
    Watcher receiver;
    title.AddListener(receiver, [&heard](const std::string& value) { heard.push_back(value); });
    // Builds an equal string in a separate buffer, so the comparison has to be by content.
    title.SetValue(std::string("fir") + "st");
    title.SetValue("second");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(title.ToString(), "second");
}

TEST(ObservableProperty, RemovingTakesTheListenerWithTheSameReceiverAndOperation) {
    IntProperty level(1);
    Watcher watcher;
    Watcher other;
    level.AddListener(watcher, &Watcher::OnLevel);
    level.AddListener(watcher, &Watcher::OnOther);
    level.AddListener(other, &Watcher::OnLevel);
    level.RemoveListener(watcher, &Watcher::OnLevel);
    // This pair was never added, so removing it must leave the other listeners in place.
    level.RemoveListener(other, &Watcher::OnOther);
    level.SetValue(2);
    // 1 and -1 arrive on adding; after OnLevel is removed, the change to 2 reaches only OnOther as
    // -2.
    EXPECT_EQ(watcher.heard, (std::vector<int32_t>{1, -1, -2}));
    EXPECT_EQ(other.heard, (std::vector<int32_t>{1, 2}));
    other.End();
    watcher.End();
    level.SetValue(3);
    EXPECT_EQ(other.heard.size(), 2u);
    EXPECT_FALSE(level.HasListeners());
}

TEST(ObservableProperty, AListenerMaySetThePropertyAgain) {
    IntProperty level;
    Watcher receiver;
    std::vector<int32_t> heard;
    // The listener calls SetValue from inside a notification: 0 is heard on adding, then 1 sets 2
    // and 2 sets 3, where the condition stops the chain.
    level.AddListener(receiver, [&](const int32_t& value) {
        heard.push_back(value);
        if (value > 0 && value < 3) {
            level.SetValue(value + 1);
        }
    });
    level.SetValue(1);
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(level.value(), 3);
}

enum class Phase { Start, Battle };
// Supplies the text that ToString returns for a property of this enum.
std::string_view EnumName(Phase phase) {
    return phase == Phase::Start ? "Start" : "Battle";
}

TEST(ObservableProperty, TextOfTheValue) {
    EXPECT_EQ(BoolProperty(true).ToString(), "True");
    EXPECT_EQ(LongProperty(-9000000000LL).ToString(), "-9000000000");
    EXPECT_EQ(FloatProperty(0.1f).ToString(), "0.1");
    EXPECT_EQ(DoubleProperty(1e20).ToString(), "1E+20");
    EXPECT_EQ(ObservableProperty<Phase>(Phase::Battle).ToString(), "Battle");
}

}  // namespace
}  // namespace Vesk
