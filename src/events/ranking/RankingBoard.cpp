/*
 * Converts between percentile and board height in both directions over the same seven bands, and
 * applies the result to the board's node. Init writes the percentage, sets the height through
 * CalcHeight and ends with SetLang, so a caller that wants hyphens calls ShowHyphenPercentageText
 * after it.
 */
#include "events/ranking/RankingBoard.h"

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"

namespace Vesk {

VESK_SCRIPT(RankingBoardScript);

// The branches run from the worst percentile down, so each needs to test only its lower bound. 88
// falls in the first band: 100 + 50 * 12 / 25 = 124.
float RankingBoardHeights::CalcHeight(int percentage) const {
    // Each band: the percentile `a` at its upper end, the heights at both ends, and the band's width.
    const auto band = [percentage](int a, float atA, float otherEnd, float width) {
        return atA + (otherEnd - atA) * static_cast<float>(a - percentage) / width;
    };
    if (percentage >= 76) {
        return band(100, _height100, _height75, 25.0F);
    }
    if (percentage >= 51) {
        return band(75, _height75, _height50, 25.0F);
    }
    if (percentage >= 41) {
        return band(50, _height50, _height40, 10.0F);
    }
    if (percentage >= 31) {
        return band(40, _height40, _height30, 10.0F);
    }
    if (percentage >= 21) {
        return band(30, _height30, _height20, 10.0F);
    }
    if (percentage >= 11) {
        return band(20, _height20, _height10, 10.0F);
    }
    // 1 gives 360 + 99 * 9 / 9.9 = 450, which CalcPercentageFromHeight turns back into 1.
    return band(10, _height10, _height1, 9.9F);
}

// maxHeight gives basePercentage and minHeight gives basePercentage + percentageRange; the two
// must differ, as their difference is the divisor. The cast drops the fraction: height 125 in the
// lowest band gives 75 + 12.5, hence 87.
int RankingBoardHeights::CalcPercentageSub(float minHeight, float maxHeight, float height, int basePercentage,
                                           int percentageRange) {
    return basePercentage +
           static_cast<int>((maxHeight - height) / (maxHeight - minHeight) * static_cast<float>(percentageRange));
}

// The strict comparisons put a border height into the next better band, which yields the same
// percentage: 150 gives 50 + 25 = 75.
int RankingBoardHeights::CalcPercentageFromHeight(float height) const {
    if (height < _height75) {
        return CalcPercentageSub(_height100, _height75, height, 75, 25);
    }
    if (height < _height50) {
        return CalcPercentageSub(_height75, _height50, height, 50, 25);
    }
    if (height < _height40) {
        return CalcPercentageSub(_height50, _height40, height, 40, 10);
    }
    if (height < _height30) {
        return CalcPercentageSub(_height40, _height30, height, 30, 10);
    }
    if (height < _height20) {
        return CalcPercentageSub(_height30, _height20, height, 20, 10);
    }
    if (height < _height10) {
        return CalcPercentageSub(_height20, _height10, height, 10, 10);
    }
    if (height < _height1) {
        return CalcPercentageSub(_height10, _height1, height, 1, 9);
    }
    return 1;
}

void RankingBoardScript::Bind(Binder& bind) {
    bind.Child("percentage", _rankingPercentageText);
    // A board without a character is allowed; SetLang then does nothing.
    bind.Optional("chara", _cheddowickAnim);
}

void RankingBoardScript::Init(int percentage) {
    _rankingPercentageText->SetText(LocalizeUtil::GetText("common_percent", percentage));
    GetNode().Rect().sizeDelta.y = heights.CalcHeight(percentage);
    SetLang();
}

void RankingBoardScript::SetLang() {
    AnimationPlayer* chara = _cheddowickAnim.Get();
    if (chara == nullptr) {
        return;
    }
    std::string clip = "idle";
    switch (LocalizeUtil::lang()) {
        case LocalizeUtil::Lang::En:
            clip += "_en";
            break;
        case LocalizeUtil::Lang::Zh_hant:
            clip += "_zh";
            break;
        default:
            break;
    }
    chara->Play(clip, false);
}

void RankingBoardScript::ShowHyphenPercentageText() {
    _rankingPercentageText->SetText(LocalizeUtil::GetText("common_percent", "---"));
}

}  // namespace Vesk
