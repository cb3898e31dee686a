/*
 * Draws a reward track from two sources, the reward table and the user's spent mission points. The
 * track makes one row for each entry, hands it its own data and that of the row after it, and
 * scrolls to the first row that still matters. Rows copy no progress: each refresh reads the user
 * state again, so spending points or receiving a reward shows only after a Refresh or
 * OnRewardReceive call. A tap goes back to the owner through the click action given to Init.
 */
#include "events/velmor/VelmorRewardTrack.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/master/ItemCountData.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "framework/ui/ItemIcons.h"

namespace Vesk {

namespace {

// Without a user or event status the spent total counts as 0, so the track still draws and shows
// no progress.
int32_t UsedPoints() {
    const auto user = UserData::Instance();
    return user != nullptr && user->velmorStatus != nullptr ? user->velmorStatus->totallyUsedMissionPoint : 0;
}

/// The track's rows sit side by side, this many in view; the scroll position counts the rows past them.
constexpr int VISIBLE_ROWS = 5;

}  // namespace

// --- A milestone ---

void VelmorRewardListItemScript::Bind(Binder& bind) {
    bind.Child("milestone", _milestoneText);
    bind.Child("item", _itemIcon);
    bind.Child("bg", _bgImage);
    bind.Child("check", _checkMark);
    bind.Child("badge", _badge);
    bind.Child("gray", _grayOverlay);
    bind.Child("firstGauge", _firstGauge);
    bind.Child("progressGauge", _progressGauge);
    bind.Child("receiveButton", _receiveButton);
    bind.Handler("OnRewardReceiveButton", &VelmorRewardListItemScript::OnRewardReceiveButton);
}

// Must run before any refresh, since the refresh methods read _rewardData without a check.
// nextData is null for the last row.
void VelmorRewardListItemScript::Init(std::shared_ptr<const VelmorRewardData> data,
                                      std::shared_ptr<const VelmorRewardData> nextData,
                                      VelmorRewardClickAction onClick) {
    _rewardData = std::move(data);
    _nextData = std::move(nextData);
    _onClick = std::move(onClick);
    _milestoneText->SetText(std::to_string(_rewardData->milestone));
    _itemIcon->SetData(ItemCountData::CreateWithItemIdAndCount(_rewardData->item_id, _rewardData->item_count), false);
    Refresh();
}

void VelmorRewardListItemScript::Refresh() {
    ProgressRefresh();
    BgRefresh();
}

void VelmorRewardListItemScript::ProgressRefresh() {
    const auto used = static_cast<float>(UsedPoints());
    const auto milestone = static_cast<float>(_rewardData->milestone);
    // The gauge's parent is switched, not the gauge itself, so everything under that parent shows
    // and hides together.
    Node* firstBase = _firstGauge->GetNode().Parent();
    // The row with sort_order 1 alone draws the stretch from zero to its own milestone. For later
    // rows that stretch is drawn by the row before, as its progress gauge.
    if (_rewardData->sort_order == 1) {
        firstBase->SetActive(true);
        // With a milestone of 100 and 40 points spent the fill is 0.4. A milestone of 0 would
        // divide by zero, so it counts as full.
        _firstGauge->fill.amount = milestone > 0 ? std::clamp(used / milestone, 0.0F, 1.0F) : 1.0F;
    } else {
        firstBase->SetActive(false);
    }
    Node* progressBase = _progressGauge->GetNode().Parent();
    if (_nextData == nullptr) {
        progressBase->SetActive(false);
        return;
    }
    progressBase->SetActive(true);
    const float span = static_cast<float>(_nextData->milestone) - milestone;
    // Fills only with points beyond this milestone: from 100 to 300 with 150 spent it is 50 / 200
    // = 0.25. Two equal milestones leave no span, and the gauge shows full.
    _progressGauge->fill.amount = span > 0 ? std::clamp(std::max(0.0F, used - milestone) / span, 0.0F, 1.0F) : 1.0F;
}

void VelmorRewardListItemScript::BgRefresh() {
    // Spent points equal to the milestone already count as reached.
    if (UsedPoints() < _rewardData->milestone) {
        _checkMark->SetActive(false);
        _badge->SetActive(false);
        return;
    }
    _bgImage->SetSprite(_completeBgSprite);
    const auto user = UserData::Instance();
    const bool received = user != nullptr && UserDataLogic::IsVelmorTotalRewardReceived(*user, _rewardData->id);
    _checkMark->SetActive(received);
    _grayOverlay->SetActive(received);
    _badge->SetActive(!received);
    _canReceive = !received;
}

// The receipt is recorded first because BgRefresh reads it back from the user state. The gauges
// need no refresh, as they depend on spent points alone.
void VelmorRewardListItemScript::OnRewardReceive() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::VelmorTotalRewardReceive(*user, _rewardData->id);
    }
    BgRefresh();
}

// Taps are passed on even when nothing can be received; the handler can ask CanReceive().
void VelmorRewardListItemScript::OnRewardReceiveButton() {
    if (_onClick && _rewardData != nullptr) {
        _onClick(*this);
    }
}

// --- The track ---

void VelmorRewardProgressScript::Bind(Binder& bind) {
    bind.Child("total", _totalText);
    bind.Child("scroll", _scrollView);
    bind.Child("rows", _rowParent);
}

// Rows are added to those already held, so this is meant to run once for a track. Gauges and the
// opening position rely on the order in which the table returns the rows.
void VelmorRewardProgressScript::Init(int32_t velmorId, VelmorRewardClickAction onClick) {
    const auto rows = VelmorRewardDataHolder::Instance().FindByVelmorId(velmorId);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& row = Instantiate<VelmorRewardListItemScript>(VelmorRewardListItemScript::TEMPLATE, _rowParent.Get());
        row.Init(rows[i], i + 1 < rows.size() ? rows[i + 1] : nullptr, onClick);
        _rows.emplace_back(row);
    }
    TextRefresh();
    // The new rows are laid out now, so that the scroll position set below applies to their final
    // width.
    UiLayout::LayoutNow(*_rowParent);
    if (rows.empty()) {
        return;
    }
    // The view opens on the first milestone still to be reached or received.
    const int32_t used = UsedPoints();
    const auto user = UserData::Instance();
    // When every reward is reached and received the loop finds nothing, and the view opens on the
    // last row.
    size_t index = rows.size() - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool received = user != nullptr && UserDataLogic::IsVelmorTotalRewardReceived(*user, rows[i]->id);
        if (rows[i]->milestone > used || !received) {
            index = i;
            break;
        }
    }
    // With no more rows than fit in view there is nowhere to scroll.
    const int beyond = static_cast<int>(rows.size()) - VISIBLE_ROWS;
    // Nine rows leave 4 beyond the view: index 2 gives 2 / 4 = 0.5, and index 6 gives 1.5, held at
    // 1.
    const float position =
        beyond > 0 ? std::clamp(static_cast<float>(index) / static_cast<float>(beyond), 0.0F, 1.0F) : 0.0F;
    _scrollView->SetNormalizedPosition({position, _scrollView->NormalizedPosition().y});
}

void VelmorRewardProgressScript::TextRefresh() {
    _totalText->SetText(std::to_string(UsedPoints()));
}

void VelmorRewardProgressScript::ListRefresh() {
    for (const auto& row : _rows) {
        if (row) {
            row->Refresh();
        }
    }
}

void VelmorRewardProgressScript::Refresh() {
    TextRefresh();
    ListRefresh();
}

VESK_SCRIPT(VelmorRewardListItemScript);
VESK_SCRIPT(VelmorRewardProgressScript);

}  // namespace Vesk
