#pragma once

// The ranking battle's board: a column whose height shows the player's percentile, taller for a better one.
//
// `RankingBoardHeights` holds the board's heights at eight percentiles and maps a percentile to a height and back;
// between two of them the height runs linearly. `RankingBoardScript` sizes its own node to the height of a
// percentile and writes the percentage on it; the character on it plays its idle in the player's language. Neither
// keeps anything beyond its own node's life.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class AnimationPlayer;
class Label;

struct RankingBoardHeights {
    // Heights in the board's own units, from the lowest board (100 %) to the highest (1 %).
    float _height100 = 100.0F;
    float _height75 = 150.0F;
    float _height50 = 200.0F;
    float _height40 = 240.0F;
    float _height30 = 280.0F;
    float _height20 = 320.0F;
    float _height10 = 360.0F;
    float _height1 = 459.0F;

    /// The height of `percentage`. The last band divides by 9.9, so 1 % stays a little short of `_height1`.
    float CalcHeight(int percentage) const;
    /// The percentage a height stands for; heights below `_height100` give more than 100.
    int CalcPercentageFromHeight(float height) const;
    static int CalcPercentageSub(float minHeight, float maxHeight, float height, int basePercentage,
                                 int percentageRange);
};

class RankingBoardScript : public Component {
public:
    Ref<Label> _rankingPercentageText;
    /// Cheddowick on the board, holding up a sign in the player's language.
    Ref<AnimationPlayer> _cheddowickAnim;
    RankingBoardHeights heights;

    /// Writes `percentage` on the board and sets the board's height to that of `percentage`; its width stays.
    void Init(int percentage);
    void Init(float height) { Init(heights.CalcPercentageFromHeight(height)); }
    float CalcHeight(int percentage) const { return heights.CalcHeight(percentage); }
    int CalcPercentageFromHeight(float height) const { return heights.CalcPercentageFromHeight(height); }
    float GetHeight100() const { return heights._height100; }
    float GetHeight1() const { return heights._height1; }
    void ShowHyphenPercentageText();
    /// Plays the character's idle clip of the current language, once.
    void SetLang();

    void Bind(Binder& bind) override;
};

}  // namespace Vesk
