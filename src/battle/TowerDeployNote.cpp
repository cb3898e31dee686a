/*
 * Fills the held tower's note from three sources: its master row, the user's own copy of the tower
 * and, for the skill cost, the running battle. Init rewrites the parts one after another and
 * clears the texts that do not apply, because the same labels serve one tower after another. It
 * does not show the window; SetVisible does that separately, so the caller can fill the note first
 * and show it afterwards.
 */
#include "battle/TowerDeployNote.h"

#include <fmt/format.h>

#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/CutInScript.h"
#include "core/Format.h"
#include "core/Log.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace Vesk {

namespace {

/// A barred tower's window is dimmed to this grey, its alpha kept.
constexpr uint8_t BARRED_GREY = 179;

// A reference that holds no node is skipped, so callers need no check of their own.
void Show(const Ref<Node>& node, bool shown) {
    if (Node* each = node.Get()) {
        each->SetActive(shown);
    }
}

}  // namespace

void TowerDeployNote::Bind(Binder& bind) {
    bind.Child("window", _child);
    bind.Child("icon", _icon);
    bind.Child("name", _name);
    bind.Child("level", _level);
    bind.Child("cost", _cost);
    bind.Child("attack", _attack);
    bind.Child("range", _range);
    bind.Child("speed", _speed);
    bind.Child("note", _note);
    bind.Child("skillNote", _skillNote);
    bind.Child("skillCost", _skillCost);
    bind.Child("fullNote", _fullNote);
    bind.Child("fullTarget", _fullTarget);
    bind.Child("windowBg", _windowBg);
    // The list gets its full size before the loop, so star0 to star5 each bind to an element that
    // exists and does not move while the others are bound.
    _awakeSprites.assign(RARITY_STARS, {});
    for (int i = 0; i < RARITY_STARS; ++i) {
        bind.Child(fmt::format("star{}", i), _awakeSprites[static_cast<size_t>(i)]);
    }
    bind.Child("pomb", _pombIcon);
    bind.Child("chdw", _chdwIcon);
    bind.Child("wimb", _wimbIcon);
    bind.Child("brnt", _brntIcon);
    bind.Child("closeRange", _closeRangeSprite);
    bind.Child("longRange", _longRangeSprite);
}

// With no master row for the id, or no user, it returns before touching a label: the note keeps
// what it showed last.
void TowerDeployNote::Init(int32_t towerId) {
    Log::Debug(fmt::format("TowerDeployNote towerId={}", towerId));
    const auto tower = TowerDataHolder::Instance().Find(towerId, nullptr);
    const auto user = UserData::Instance();
    if (tower == nullptr || user == nullptr) {
        return;
    }
    const int32_t rarity = BattleLogic::OwnedRarity(*user, towerId);
    _icon->SetSprite(fmt::format("TowerIconAtlas/tower{}", towerId));
    _name->SetText(MasterText::Get(fmt::format("tower_{}", towerId)));
    _level->SetText(fmt::format("{} {}", MasterText::Get("tower_status_lv"),
                                TowerDataLogic::GetUserTower(*user, towerId).towerLv.value()));
    // Stars below the rarity are lit and the rest switched off, so a rarity of 3 shows stars 0, 1
    // and 2, and one above 6 simply lights them all.
    for (size_t i = 0; i < _awakeSprites.size(); ++i) {
        Show(_awakeSprites[i], static_cast<int32_t>(i) < rarity);
    }
    _cost->SetText(fmt::format("{}", TowerDataLogic::GetCost(towerId, rarity)));
    _attack->SetText(fmt::format("{}", TowerDataLogic::GetTowerAttack(*user, *tower)));
    _range->SetText(fmt::format("{}", TowerDataLogic::GetTowerRange(*user, *tower)));
    // The interval is divided by 1000 and shown in seconds with one decimal, so 1500 reads as 1.5.
    // Types from 10 up have no speed to show and get a dash.
    _speed->SetText(tower->type < 10 ? Format::String(MasterText::Get("tower_status_sec"),
                                                      Format::String("{0:F1}", tower->interval / 1000.0))
                                     : std::string("-"));
    _note->SetText(tower->note());
    const auto skill = tower->battleSkillData();
    _skillNote->SetText(skill != nullptr ? skill->GetNoteText(rarity) : std::string());
    // The cost depends on the battle's model, so this line needs a battle as well as a skill. If
    // either is missing the label is emptied, or the previous tower's cost would stay on show.
    if (auto* battle = BattleManager::Instance(); battle != nullptr && skill != nullptr) {
        _skillCost->SetText(fmt::format(
            "{} : {} / {} : {}", MasterText::Get("tower_status_cost"),
            BattleLogic::GetSkillCost(battle->model, *user, towerId), MasterText::Get("tower_status_cool_down"),
            Format::String(MasterText::Get("tower_status_sec"), AtRarity(skill->interval, rarity))));
    } else {
        _skillCost->SetText({});
    }
    const auto full = tower->fullPowerData();
    _fullTarget->SetText(full != nullptr ? MasterText::Get("tower_status_target") + ":" +
                                               MasterText::Get(fmt::format("tower_full_target_{}", full->target))
                                         : std::string());
    _fullNote->SetText(CutInScript::FullPowerEffectText(towerId, rarity));
    Show(_pombIcon, tower->pomb);
    Show(_chdwIcon, tower->chdw);
    Show(_wimbIcon, tower->wimb);
    Show(_brntIcon, tower->brnt);
    // Type 1 is close range and everything above it long range, including the types that show a
    // dash for speed; a type of 0 or less lights neither mark.
    Show(_closeRangeSprite, tower->type == 1);
    Show(_longRangeSprite, tower->type > 1);
    const bool allowed = tower->IsChallengeEnabled(SessionData::Instance().selectedChallengeMode);
    // The alpha is read first and put into both colours, so only the brightness changes. White is
    // written back for an allowed tower because the last one shown may have left the window grey.
    const uint8_t alpha = _windowBg->colour.a;
    _windowBg->colour = allowed ? Colour{255, 255, 255, alpha} : Colour{BARRED_GREY, BARRED_GREY, BARRED_GREY, alpha};
}

// Switches the window child rather than this component's own node; IsVisible reads the same child
// back.
void TowerDeployNote::SetVisible(bool isVisible) {
    _child->SetActive(isVisible);
}

bool TowerDeployNote::IsVisible() const {
    return _child->ActiveSelf();
}

VESK_SCRIPT(TowerDeployNote);

}  // namespace Vesk
