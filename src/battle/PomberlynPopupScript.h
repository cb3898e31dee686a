#pragma once

// The boon popup shown between two waves: three choices (four for a paid player), each raising one of the battle's
// bonuses for the rest of the battle, and a reroll while rerolls are left. Its motion runs on real time, and the
// battle is not paused for it: no enemy stands on the field and nothing accrues outside a running wave. It lives
// until its closing routine closes it; its tweens and its listener end with it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace Vesk {

class BattleManager;
class BattleModel;
class CanvasGroup;
class Image;
class Label;
class Selectable;
struct SenninData;

/// One choice: the boon's icon, its note, and the value now and after the boon.
class EffectSelectButtonScript : public Component {
public:
    /// The icon of each boon type, 1 to 9. Types 4 and 7 raise nothing and have no drawing of their own.
    std::array<std::string, 9> effectIcons{"Icons/boon_durability", "Icons/boon_attack",      "Icons/boon_range",
                                           "Icons/present",         "Icons/boon_power_up",    "Icons/boon_energy",
                                           "Icons/present",         "Icons/boon_kill_energy", "Icons/boon_skill_time"};
    Ref<Image> _icon;
    Ref<Label> _text;
    Ref<Label> _textCurrent;
    Ref<Label> _textSelect;
    Ref<Node> _selectedButtonImage;
    Ref<Selectable> _button;
    std::shared_ptr<const SenninData> senninData;
    /// The tap, handed on to the popup.
    std::function<void()> onTap;

    void Init(std::shared_ptr<const SenninData> boon, const BattleModel& model);
    void Select();
    void Bind(Binder& bind) override;
};

class PomberlynPopupScript : public Component {
public:
    static constexpr int CHOICES = 4;

    Ref<Node> _pomberlyn;
    Ref<CanvasGroup> _contentRoot;
    std::array<Ref<EffectSelectButtonScript>, CHOICES> _selectItem;
    Ref<Selectable> _rerollButton;
    Ref<Label> _rerollCountText;

    void OnSelect(int index);
    void RerollClick();
    void UpdateRerollCount(int num);

    const std::vector<std::shared_ptr<const SenninData>>& SelectItemList() const { return _selectItemList; }
    const std::vector<int32_t>& ExcludeIds() const { return excludeIds; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine<> InitCoro();
    Routine<> CloseCoro();
    void ResetSelectButtonPosition();
    void ShowSelectButton();
    void RefreshRerollButton();
    BattleModel& Model() const;

    /// The battle the popup was opened in; it outlives the popup.
    Ref<BattleManager> _battleManager;
    std::vector<std::shared_ptr<const SenninData>> _selectItemList;
    std::vector<int32_t> excludeIds;
    bool _isTutorial = false;
    bool _chosen = false;
    Tween _pomberlynSeq;
    std::vector<Tween> _slides;
};

}  // namespace Vesk
