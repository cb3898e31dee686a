/*
 * Draws a tower's square icon and the small widgets of its info line from the master table and the
 * player's record of the tower. `Init` picks the picture, frame and background; in the owned mode
 * it also subscribes to the record, whose changes then rewrite the level and cost labels. The used
 * state, the challenge lock and the tower view all gray the icon through the same overlay image
 * and tint, so whichever ran last decides the look. `SetSortType` takes its values from the
 * followed record, so apart from the level line it shows something only after an owned `Init`.
 */
#include "widgets/TowerIcon.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/Fault.h"
#include "core/Format.h"
#include "data/master/TowerTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/SceneObjectExtensions.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/LocalizeUtil.h"
#include "framework/SpriteSettings.h"
#include "framework/UiResourceUtil.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

VESK_SCRIPT(TowerLoveIconScript);
VESK_SCRIPT(ShelfTowerStatusAreaScript);
VESK_SCRIPT(TowerAwakeCountScript);
VESK_SCRIPT(TowerIconCanvasScript);

namespace {

// Sets how many star children the rarity row binds, so the template needs `star1` to `star6`.
constexpr int MAX_RARITY = 6;
/// Towers of this type and above do not attack, so they have no speed to show.
constexpr int FIRST_SUPPORT_TYPE = 10;

using SceneObjectExtensions::SetActive;

void SetText(const Ref<Label>& label, std::string_view text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

// Turns a brightness from 0 to 1 into an opaque gray: 1 gives 255, and 0.5 gives 127.5, which
// rounds to 128. There is no clamping, so a value outside that range would wrap in the 8-bit
// channel.
Colour Shade(float shade) {
    const auto level = static_cast<uint8_t>(std::lround(shade * 255.0F));
    return {level, level, level, 255};
}

}  // namespace

// --- TowerLoveIconScript -----------------------------------------------------------------------------------------

void TowerLoveIconScript::Bind(Binder& bind) {
    bind.Child("meter", _meter);
    bind.Child("level", _text);
}

void TowerLoveIconScript::OnCreate() {
    // Points set before creation have already been drawn and must not be overwritten; only an
    // untouched widget needs its level and heart filled for 0 points.
    if (_lovePoint == 0) {
        Refresh(0);
    }
}

void TowerLoveIconScript::lovePoint(int points) {
    _lovePoint = points;
    Refresh(points);
}

// Draws the given points without storing them, so the `lovePoint` getter keeps its earlier value
// when this is called directly.
void TowerLoveIconScript::Refresh(int lovePoint) {
    TowerLoveDataHolder& table = TowerLoveDataHolder::Instance();
    const auto current = table.FindLevel(lovePoint);
    if (current == nullptr) {
        return;  // below the first level: the table starts at 0, so nothing shows no level
    }
    // Levels are looked up by consecutive ids. No row after the current one means the last level,
    // and the fill keeps its starting value of 1.
    const auto next = table.Find(current->id + 1, nullptr);
    SetText(_text, std::to_string(current->id));
    float fill = 1.0F;
    if (next != nullptr) {
        // The share counts from the current level's threshold, not from 0: with thresholds of 100
        // and 300, 150 points give 50 / 200 = 0.25. The casts come before the division, as whole
        // numbers would cut the result down to 0.
        fill = static_cast<float>(lovePoint - current->love) / static_cast<float>(next->love - current->love);
        FrameworkDebug::Log("現在の愛着ポイント={0}/次の愛着ポイント={1}/割合={2}", lovePoint, next->love, fill);
    }
    if (Image* meter = _meter.Get()) {
        meter->fill.amount = fill;
    }
}

// Reads the value back from the meter image instead of working it out again, so it tells what is
// drawn; without a meter it is 0.
float TowerLoveIconScript::FillAmount() const {
    const Image* meter = _meter.Get();
    return meter != nullptr ? meter->fill.amount : 0.0F;
}

// --- ShelfTowerStatusAreaScript ----------------------------------------------------------------------------------

void ShelfTowerStatusAreaScript::Bind(Binder& bind) {
    bind.Child("attackIcon", _attackIcon);
    bind.Child("speedIcon", _speedIcon);
    bind.Child("rangeIcon", _rangeIcon);
    bind.Child("costIcon", _costIcon);
    bind.Child("value", _text);
}

void ShelfTowerStatusAreaScript::Init(TowerDataLogic::SortType sortType, const UserDataTower& tower) {
    using TowerDataLogic::SortType;
    // The widget may be set up again for another sort key, so all four icons go off first and the
    // switch below lights at most one.
    for (const Ref<Image>* icon : {&_attackIcon, &_speedIcon, &_rangeIcon, &_costIcon}) {
        SetActive(*icon, false);
    }
    const int towerId = tower.towerId.value();
    const auto row = TowerDataHolder::Instance().Find(towerId, nullptr);
    if (row == nullptr) {
        ReportFault(fmt::format("the tower table has no tower {}", towerId));
        return;
    }
    const UserData& user = *UserData::Instance();
    switch (sortType) {
        case SortType::Cost:
            // The cost follows from the rarity the player has reached, not from the table's base
            // rarity.
            SetText(_text, std::to_string(TowerDataLogic::GetCost(towerId, tower.rarity.value())));
            SetActive(_costIcon, true);
            break;
        case SortType::Attack:
            SetText(_text, std::to_string(TowerDataLogic::GetTowerAttack(user, *row)));
            SetActive(_attackIcon, true);
            break;
        case SortType::Range:
            SetText(_text, std::to_string(TowerDataLogic::GetTowerRange(user, *row)));
            SetActive(_rangeIcon, true);
            break;
        case SortType::Speed:
            // The interval is held in milliseconds and shown in seconds with one decimal: 1500
            // becomes 1.5, which is then put into the localised text.
            if (row->type < FIRST_SUPPORT_TYPE) {
                const std::string seconds = Format::String("{0:F1}", static_cast<double>(row->interval) / 1000.0);
                SetText(_text, LocalizeUtil::GetText("tower_status_sec", seconds));
            } else {
                SetText(_text, "-");
            }
            SetActive(_speedIcon, true);
            break;
        default:
            break;
    }
    // The info line hides its children before it picks one, so the widget has to switch its own
    // node on again.
    GetNode().SetActive(true);
}

// --- TowerAwakeCountScript ---------------------------------------------------------------------------------------

void TowerAwakeCountScript::Bind(Binder& bind) {
    // The list gets its full size before binding, since the loop binds into existing entries;
    // index 0 holds `star1`.
    _starIcons.assign(MAX_RARITY, {});
    for (int i = 0; i < MAX_RARITY; ++i) {
        bind.Child("star" + std::to_string(i + 1), _starIcons[static_cast<size_t>(i)]);
    }
}

void TowerAwakeCountScript::Init(const UserDataTower& tower) {
    SetRarity(tower.rarity.value());
    GetNode().SetActive(true);
}

// Shows a tower by its table row alone, so the player need not own it. An unknown id is reported
// and leaves the stars and the node as they were.
void TowerAwakeCountScript::Init(int towerId) {
    const auto row = TowerDataHolder::Instance().Find(towerId, nullptr);
    if (row == nullptr) {
        ReportFault(fmt::format("the tower table has no tower {}", towerId));
        return;
    }
    SetRarity(row->rarity);
    GetNode().SetActive(true);
}

void TowerAwakeCountScript::SetRarity(int rarity) {
    for (size_t i = 0; i < _starIcons.size(); ++i) {
        // Rarity 3 lights indexes 0, 1 and 2 and turns the rest off. A rarity of 0 or less lights
        // none, and one above the number of stars lights them all.
        SetActive(_starIcons[i], static_cast<int>(i) < rarity);
    }
}

// --- TowerIconCanvasScript ---------------------------------------------------------------------------------------

void TowerIconCanvasScript::Bind(Binder& bind) {
    bind.Child("picture", _image);
    bind.Child("frame", _frame);
    bind.Child("bg", _bg);
    bind.Child("level", _lvText);
    bind.Child("costPlate", _costBg);
    bind.Child("cost", _cost);
    bind.Child("check", _check);
    bind.Child("grayPicture", _grayTowerImage);
    bind.Child("grayCost", _grayCostImage);
    bind.Child("grayBonus", _grayBonusImage);
    bind.Child("lock", _challengeModeLockText);
    bind.Child("bonus", _rankingBonus);
    bind.Child("touch", _touchArea);
    bind.Child("info", _infoArea);
    bind.Child("stars", _awakeCount);
    bind.Child("status", _towerStatus);
    bind.Child("love", _towerLove);
    // The touch image takes the screens' click, long-press and drag handlers.
    if (Image* touch = _touchArea.Get()) {
        // A detector the template already carries is kept, and one is added only when there is
        // none, so the touch image does not end up with two.
        _longPressAndClickEvent = touch->GetComponent<LongPressAndClickEvent>() != nullptr
                                      ? touch->GetComponent<LongPressAndClickEvent>()
                                      : &touch->GetNode().AddComponent<LongPressAndClickEvent>();
    }
}

// Only the awakening event is tied to being enabled. The subscriptions to the player's record last
// through a disable, until `Unfollow`.
void TowerIconCanvasScript::OnEnable() {
    UserDataLogic::OnAwakeTower.AddListener(*this, &TowerIconCanvasScript::OnAwake);
}

void TowerIconCanvasScript::OnDisable() {
    UserDataLogic::OnAwakeTower.RemoveListener(*this, &TowerIconCanvasScript::OnAwake);
}

// The record is shared with the player's data and can outlive the icon, so its listeners must be
// taken off before the icon goes.
void TowerIconCanvasScript::OnDestroy() {
    Unfollow();
}

void TowerIconCanvasScript::Init(int32_t towerId, bool showFlagAndGrayIfUsed, bool showDefaultData) {
    Init(towerId, showFlagAndGrayIfUsed, showDefaultData, Constants::ChallengeMode::OFF);
}

void TowerIconCanvasScript::Init(int towerId, bool showFlagAndGrayIfUsed, bool showDefaultData,
                                 Constants::ChallengeMode challengeMode) {
    if (towerId != _towerId) {
        // The id is stored before the set-up because following a record calls `RefreshLv` and
        // `RefreshCost` at once: the first ignores ids of 0 or less, and the second works out the
        // cost for `_towerId`.
        _towerId = towerId;
        InitTowerInfo(towerId, showDefaultData, challengeMode);
    }
    if (showFlagAndGrayIfUsed != _showFlagAndGrayIfUsed) {
        _showFlagAndGrayIfUsed = showFlagAndGrayIfUsed;
        // The used state was kept even while the flag was off, so a changed flag can be applied to
        // it without the caller setting it again.
        RefreshUsed(_isUsed);
    }
    // Which page is current decides on the ranking mark, and this is asked on every call, even for
    // an unchanged tower. With no current page the mark stays as it was.
    const std::optional<std::string> page = CommonSpriteSettingsScript::GetCurrentPageName();
    if (!page) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    SetRankingBonusEnabled(*page == RANKING_PAGE);
}

// A held `_userData` means both listeners are attached, so they are removed and the pointer
// cleared together. A second call finds it empty and does nothing.
void TowerIconCanvasScript::Unfollow() {
    if (_userData) {
        _userData->towerLv.RemoveListener(*this, &TowerIconCanvasScript::RefreshLv);
        _userData->rarity.RemoveListener(*this, &TowerIconCanvasScript::RefreshCost);
        _userData.reset();
    }
}

void TowerIconCanvasScript::InitTowerInfo(int towerId, bool showDefaultRarity, Constants::ChallengeMode challengeMode) {
    // The old record goes first, whatever the new id is; otherwise the previous tower's changes
    // would still write into these labels.
    Unfollow();
    // An id of 0 or less stands for no tower: the icon turns transparent and follows nothing.
    if (towerId <= 0) {
        HideAll();
        return;
    }
    SetActive(_costBg, true);
    ShowAll();
    _data = TowerDataHolder::Instance().Find(towerId, nullptr);
    if (_data == nullptr) {
        ReportFault(fmt::format("the tower table has no tower {}", towerId));
        return;
    }
    SetPicture(towerId);
    // The base rarity serves the default mode, where no record is followed and the level and cost
    // labels are not written here. The owned mode replaces it with the record's rarity.
    int rarity = _data->rarity;
    if (!showDefaultRarity) {
        const auto user = UserData::Instance();
        const auto found = user->tower.find(towerId);
        if (found == user->tower.end() || found->second == nullptr) {
            ReportFault(fmt::format("the tower icon follows tower {}, which the player does not own", towerId));
            return;
        }
        _userData = found->second;
        rarity = _userData->rarity.value();
        // Both properties call their new listener at once, which fills the level and cost labels.
        _userData->towerLv.AddListener(*this, &TowerIconCanvasScript::RefreshLv);
        _userData->rarity.AddListener(*this, &TowerIconCanvasScript::RefreshCost);
    }
    SetFrameSprites(rarity);
    SetChallengeModeState(challengeMode);
}

// The gray overlay gets the same sprite as the picture, so that it covers it exactly when switched
// on.
void TowerIconCanvasScript::SetPicture(int towerId) {
    const UiResourceUtil::SpritePtr picture = UiResourceUtil::GetTowerIconSprite(towerId);
    if (Image* image = _image.Get()) {
        image->sprite = picture;
    }
    if (Image* gray = _grayTowerImage.Get()) {
        gray->sprite = picture;
    }
}

void TowerIconCanvasScript::SetFrameSprites(int rarity) {
    if (Image* frame = _frame.Get()) {
        frame->sprite = UiResourceUtil::GetTowerIconFrameSprite(rarity);
    }
    if (Image* bg = _bg.Get()) {
        bg->sprite = UiResourceUtil::GetTowerIconBackgroundSprite(rarity);
    }
}

// Darkens only the frame and background; the picture is grayed by its overlay and the cost by its
// own gray node.
void TowerIconCanvasScript::Tint(float shade) {
    for (const Ref<Image>* image : {&_frame, &_bg}) {
        if (Image* each = image->Get()) {
            each->colour = Shade(shade);
        }
    }
}

void TowerIconCanvasScript::SetChallengeModeState(Constants::ChallengeMode challengeMode) {
    // An icon without a table row counts as allowed, so it shows no lock.
    const bool allowed = _data == nullptr || _data->IsChallengeEnabled(challengeMode);
    SetActive(_grayTowerImage, !allowed);
    SetActive(_grayCostImage, !allowed);
    SetActive(_grayBonusImage, false);
    Tint(allowed ? 1.0F : 0.5F);
    SetActive(_challengeModeLockText, !allowed);
}

void TowerIconCanvasScript::RefreshLv(int lv) {
    if (_towerId <= 0) {
        return;
    }
    SetText(_lvText, Format::String("Lv.{0}", lv));
}

// The cost depends on tower and rarity but not on level, which is why this listens to the rarity
// property.
void TowerIconCanvasScript::RefreshCost(int rarity) {
    SetText(_cost, Format::String("{0}", TowerDataLogic::GetCost(_towerId, rarity)));
}

// Each enabled icon hears the awakening of any tower, so other towers and icons that follow no
// record are passed over. The cost label is updated by the rarity listener; the frame and
// background are renewed here.
void TowerIconCanvasScript::OnAwake(int awakeTowerId) {
    if (awakeTowerId != _towerId || !_userData) {
        return;
    }
    SetFrameSprites(_userData->rarity.value());
}

void TowerIconCanvasScript::used(bool isUsed) {
    _isUsed = isUsed;
    RefreshUsed(isUsed);
}

void TowerIconCanvasScript::RefreshUsed(bool isUsed) {
    // Both conditions are needed: a used tower on an icon whose flag is off looks like an unused
    // one.
    const bool shown = isUsed && _showFlagAndGrayIfUsed;
    SetActive(_check, shown);
    SetActive(_grayTowerImage, shown);
    SetActive(_grayCostImage, shown);
    SetActive(_grayBonusImage, shown);
    Tint(shown ? 0.5F : 1.0F);
}

void TowerIconCanvasScript::SetRankingBonusEnabled(bool enabled) {
    const auto user = UserData::Instance();
    const auto ranking = user ? UserDataLogic::GetLastOpendRankingBattleData(*user) : nullptr;
    const auto row = ranking ? ranking->GetRankingData() : nullptr;
    // `enabled` counts only for a tower with a bonus in the ranking battle last opened. For other
    // towers, or with no such battle, the mark goes off even when true is passed. The test uses
    // `_towerId`, so the id must be set before.
    if (row != nullptr && TowerDataLogic::IsRankingBonus(*row, _towerId)) {
        SetActive(_rankingBonus, enabled);
        return;
    }
    SetActive(_rankingBonus, false);
    SetActive(_grayBonusImage, false);
}

void TowerIconCanvasScript::SetCostEnabled(bool enabled) {
    SetActive(_costBg, enabled);
    SetActive(_grayCostImage, enabled);
}

void TowerIconCanvasScript::SetLvEnabled(bool enabled) {
    SetActive(_lvText, enabled);
}

// Reaches the size by scaling the node, not by changing its rect: a rect of 200 by 160 asked for
// 100 by 100 gets the scales 0.5 and 0.625. A rect without width or height is left alone, as it
// would mean dividing by zero.
void TowerIconCanvasScript::SetSize(glm::vec2 size) {
    const glm::vec2 own = UiLayout::RectSize(GetNode());
    if (own.x <= 0.0F || own.y <= 0.0F) {
        return;
    }
    GetNode().transform.scale = {size.x / own.x, size.y / own.y};
}

// The node stays active, so the icon goes on hearing awakenings while transparent. The group is
// added on the first hide; `ShowAll` adds none, because without a group there is nothing to undo.
void TowerIconCanvasScript::HideAll() {
    auto* group = GetComponent<CanvasGroup>();
    if (group == nullptr) {
        group = &GetNode().AddComponent<CanvasGroup>();
    }
    group->alpha = 0.0F;
}

void TowerIconCanvasScript::ShowAll() {
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->alpha = 1.0F;
    }
}

// Sets the icon up without `Init`: the rarity is read once and no record is followed, so later
// changes do not reach it.
void TowerIconCanvasScript::TowerViewInit(int towerId, bool isUsed,
                                          std::function<void(TowerIconCanvasScript&)> onClick) {
    _towerId = towerId;
    SetPicture(towerId);
    const auto user = UserData::Instance();
    const auto found = user->tower.find(towerId);
    if (found != user->tower.end() && found->second != nullptr) {
        SetFrameSprites(found->second->rarity.value());
    } else {
        ReportFault(fmt::format("the tower view offers tower {}, which the player does not own", towerId));
    }
    Tint(isUsed ? 0.5F : 1.0F);
    SetActive(_grayTowerImage, isUsed);
    SetSize({100.0F, 100.0F});
    SetLvEnabled(false);
    SetCostEnabled(false);
    SetRankingBonusEnabled(false);
    if (LongPressAndClickEvent* detector = _longPressAndClickEvent.Get()) {
        // The listener holds the icon through a `Ref` and tests it on each click, so a click after
        // the icon is gone does nothing. An empty `onClick` is allowed too.
        const Ref<TowerIconCanvasScript> self(this);
        detector->onClickEvent.AddListener(*this, [self, onClick = std::move(onClick)] {
            if (self && onClick) {
                onClick(*self.Get());
            }
        });
    }
}

void TowerIconCanvasScript::SetSortType(TowerDataLogic::SortType sortType) {
    using TowerDataLogic::SortType;
    // Everything in the info line goes off first, and the chosen part switches itself on again. A
    // key with no case, or a missing record, therefore leaves the line empty.
    if (Node* info = _infoArea.Get()) {
        for (const auto& child : info->Children()) {
            child->SetActive(false);
        }
    }
    const UserDataTower* record = _userData.get();
    switch (sortType) {
        case SortType::ID:
        case SortType::Level:
            SetActive(_lvText, true);
            break;
        case SortType::Rare:
            if (record != nullptr && _awakeCount) {
                _awakeCount->Init(*record);
            }
            break;
        case SortType::Cost:
        case SortType::Attack:
        case SortType::Speed:
        case SortType::Range:
            if (record != nullptr && _towerStatus) {
                _towerStatus->Init(sortType, *record);
            }
            break;
        case SortType::Love:
            if (record != nullptr && _towerLove) {
                // Unlike the `Init` of the other two widgets, `lovePoint` does not activate its
                // node, so that is done here.
                _towerLove->GetNode().SetActive(true);
                _towerLove->lovePoint(record->love.value());
            }
            break;
        default:
            break;
    }
}

}  // namespace Vesk
