#pragma once

// The collaboration's total-point reward track: one row a milestone, scrolling sideways, joined by gauges.
//
// Only points spent in the minigame count towards it. A row is reached once the spent points meet its milestone and
// can be received while reached and not yet received; the page decides what a tap on a row does. Rows read the user
// state whenever they refresh and keep no count of their own; they live as long as the track that made them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/master/VelmorTables.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Button;
class Image;
class Label;
class ScrollView;
class ItemIconNumTextScript;
class VelmorRewardListItemScript;

using VelmorRewardClickAction = std::function<void(VelmorRewardListItemScript&)>;

class VelmorRewardListItemScript : public Component {
public:
    static constexpr std::string_view TEMPLATE = "Events/VelmorRewardListItem";

    Ref<Label> _milestoneText;
    Ref<ItemIconNumTextScript> _itemIcon;
    Ref<Image> _bgImage;
    /// What the background becomes once the milestone is reached.
    std::string_view _completeBgSprite = "Kit/row_selected";
    Ref<Node> _checkMark;
    Ref<Node> _badge;
    Ref<Node> _grayOverlay;
    Ref<Image> _firstGauge;
    Ref<Image> _progressGauge;
    Ref<Button> _receiveButton;

    void Init(std::shared_ptr<const VelmorRewardData> data, std::shared_ptr<const VelmorRewardData> nextData,
              VelmorRewardClickAction onClick);
    void Refresh();
    void ProgressRefresh();
    void BgRefresh();
    /// Records the milestone as received, then shows it so.
    void OnRewardReceive();
    void OnRewardReceiveButton();
    bool CanReceive() const { return _canReceive; }
    const VelmorRewardData& RewardData() const { return *_rewardData; }

    void Bind(Binder& bind) override;

private:
    std::shared_ptr<const VelmorRewardData> _rewardData;
    std::shared_ptr<const VelmorRewardData> _nextData;
    VelmorRewardClickAction _onClick;
    bool _canReceive = false;
};

class VelmorRewardProgressScript : public Component {
public:
    Ref<Label> _totalText;
    Ref<ScrollView> _scrollView;
    Ref<Node> _rowParent;

    void Init(int32_t velmorId, VelmorRewardClickAction onClick);
    void TextRefresh();
    void ListRefresh();
    void Refresh();
    const std::vector<Ref<VelmorRewardListItemScript>>& Rows() const { return _rows; }

    void Bind(Binder& bind) override;

private:
    std::vector<Ref<VelmorRewardListItemScript>> _rows;
};

}  // namespace Vesk
