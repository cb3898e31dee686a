/*
 * Plays three kinds of cut-in as coroutines that take turns on one banner node, one note label and
 * one list of figures. AttachCutIn creates the script and puts a lambda on each of three battle
 * hooks, so that a hook call becomes one of the public routines. Such a routine claims the display
 * through WaitCutin, writes the note, picks its banner, makes its figures and leaves the timing to
 * SubCutinCoro. It then destroys the figures and lowers _showCutin, in that order, which lets the
 * next waiting routine in.
 */
#include "battle/CutInScript.h"

#include <fmt/format.h>

#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleServices.h"
#include "core/Format.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"
#include "widgets/TowerAnimeRoot.h"

namespace Vesk {

namespace {

constexpr double SCALE_SECONDS = 0.25;
constexpr glm::vec2 SMALL{0.5F, 0.5F};
constexpr float FORMATION_FIGURE_SCALE = 0.85F;
/// The figures stand in front of their banner.
constexpr float FIGURE_Z = -2.0F;

// Rarities count from 1, so rarity 3 reads index 2. An absent array, a rarity below 1 or one past
// the end gives 0.
int32_t AtRarityOrZero(const RarityArray& values, int32_t rarity) {
    if (!values || rarity < 1 || static_cast<size_t>(rarity) > values->size()) {
        return 0;
    }
    return (*values)[static_cast<size_t>(rarity - 1)];
}

// Lets a hook without a cut-in still return a Routine<>, so its caller can await the result either
// way.
Routine<> Nothing() {
    co_return;
}

}  // namespace

void CutInScript::Bind(Binder& bind) {
    bind.Child("image", _imageParent);
    bind.Child("note", _skillNote);
    bind.Child("skill", _skillCutinParent);
    bind.Child("fullPower", _fullPowerCutinParent);
    bind.Child("formation", _formationCutinParent);
    bind.Child("skillBanner", _skillCutInAnimRoot);
    bind.Child("fullPowerBanner", _fullPowerCutInAnimRoot);
    bind.Child("formationBanner", _groupingCutinAnimRoot);
    bind.Child("skillToy", _skillToyPosition);
    bind.Child("fullPowerToy", _fullPowerToyPosition);
    // Binds formationToy0 to formationToy7, so the template needs one node for each of the
    // FORMATION_PLACES.
    for (int i = 0; i < FORMATION_PLACES; ++i) {
        bind.Child(fmt::format("formationToy{}", i), _formationToyPosition[static_cast<size_t>(i)]);
    }
}

std::string CutInScript::BannerClip(std::string_view banner, int32_t lang) {
    // The bare name belongs to language 1: "fullpower" stays as it is there, becomes
    // "fullpower_zh" for 3 and "fullpower_en" for any other number.
    if (lang == 1) {
        return std::string(banner);
    }
    return fmt::format("{}{}", banner, lang == 3 ? "_zh" : "_en");
}

void CutInScript::OnCreate() {
    // Real time keeps the banner clips moving while the battle is paused.
    for (auto* player : {&_skillCutInAnimRoot, &_fullPowerCutInAnimRoot, &_groupingCutinAnimRoot}) {
        (*player)->time = AnimationTime::Real;
        (*player)->sortingLayer = _sortingLayer;
    }
    HideCutin();
}

void CutInScript::OnStart() {
    const auto lang = static_cast<int32_t>(LocalizeUtil::lang());
    _skillCutInAnimRoot->Play(BannerClip("battle_skill", lang), true);
    _fullPowerCutInAnimRoot->Play(BannerClip("fullpower", lang), true);
    _groupingCutinAnimRoot->Play(BannerClip("memberskill", lang), true);
}

void CutInScript::ShowCutin() {
    _imageParent->SetActive(true);
}

void CutInScript::HideCutin() {
    _imageParent->SetActive(false);
}

void CutInScript::ShowOnly(Node& banner) {
    // Compares node addresses, so the argument has to be one of these three parents; another node
    // would leave all three off.
    for (auto* each : {&_skillCutinParent, &_fullPowerCutinParent, &_formationCutinParent}) {
        (*each)->SetActive(each->Get() == &banner);
    }
}

void CutInScript::CreateIcon(int32_t towerId, Node& parent) {
    // The tower's own figure, moved to real time so that it moves while the battle stands still.
    TowerAnimeRoot* root = TowerAnimeRoot::Create(towerId, parent);
    // Without a figure nothing is added to _icons, and the cut-in goes on with its note alone.
    if (root == nullptr) {
        return;
    }
    root->Init(_sortingLayer);
    Node& figure = root->GetNode();
    figure.transform.position.z = FIGURE_Z;
    _icons.emplace_back(&figure);
}

void CutInScript::DestroyIcons() {
    // The list is shared by the three cut-ins, so this has to run before the display is released,
    // or it could take the next one's figures. A node that is already gone is skipped.
    for (auto& icon : _icons) {
        if (Node* node = icon.Get()) {
            Destroy(*node);
        }
    }
    _icons.clear();
}

// Works as a lock on the display. No co_await stands between seeing the flag down and raising it,
// so of several waiting routines the first to resume gets through and the others see it raised
// again. Whoever returns from here must lower the flag on each way out, or later cut-ins wait
// forever.
Routine<> CutInScript::WaitCutin() {
    while (_showCutin) {
        co_await NextFrame();
    }
    _showCutin = true;
}

Routine<> CutInScript::SubCutinCoro() {
    Node& root = *_imageParent;
    // Shrunk before it is activated, so the banner does not flash at full size before it grows.
    root.transform.scale = SMALL;
    ShowCutin();
    ++_shownCount;
    co_await Tween::Scale(root, {1.0F, 1.0F}, SCALE_SECONDS).SetOwner(*this);
    BattleServices::PlaySe(ISoundManager::Se::Battle_CutIn);
    // The clock starts after the growth: 0.25 s growing, 2 s standing and 0.25 s shrinking make
    // the 2.5 s, give or take a frame.
    const double start = Time::RealTime();
    while (Time::RealTime() - start < SHOW_TIME) {
        co_await NextFrame();
    }
    co_await Tween::Scale(root, SMALL, SCALE_SECONDS).SetOwner(*this);
    HideCutin();
}

// Takes the list by value, as the routine may be suspended for many frames before it reads the ids
// and the caller's list may be gone by then.
Routine<> CutInScript::GroupingAbilityCutinRoutine(std::vector<int32_t> grouping) {
    co_await WaitCutin();
    const auto texts = TowerDataLogic::GetFormationAbilityText(grouping);
    std::string note;
    for (const auto& text : texts) {
        if (text) {
            note += *text + "！";
        }
    }
    // With no ability text nothing is shown or counted, but the display is already claimed and has
    // to be given back.
    if (note.empty()) {
        _showCutin = false;
        co_return;
    }
    _lastNote = note;
    _skillNote->SetText(note);
    ShowOnly(*_formationCutinParent);
    for (auto& place : _formationToyPosition) {
        place->SetActive(false);
    }
    // Advances only for towers that get a place, so the figures fill the places without gaps. With
    // towers 5, 0 and 7, where 5 has no formation value, 7 stands in place 0. Towers past the
    // eighth place are left out.
    size_t next = 0;
    for (const int32_t towerId : grouping) {
        const auto row = towerId > 0 ? TowerDataHolder::Instance().Find(towerId, nullptr) : nullptr;
        if (row == nullptr || next >= _formationToyPosition.size() ||
            (row->formation_shield == 0 && row->formation_energy == 0 && row->formation_critical_damage == 0)) {
            continue;
        }
        Node& place = *_formationToyPosition[next++];
        place.SetActive(true);
        // CreateIcon tells of a missing figure only by leaving the list as it was. Without this
        // check back() would rescale an earlier tower's figure, or be called on an empty list.
        const size_t made = _icons.size();
        CreateIcon(towerId, place);
        if (_icons.size() > made) {
            _icons.back()->transform.scale = {FORMATION_FIGURE_SCALE, FORMATION_FIGURE_SCALE};
        }
    }
    co_await SubCutinCoro();
    DestroyIcons();
    _showCutin = false;
}

Routine<> CutInScript::SkillCutinRoutine(int32_t towerId) {
    co_await WaitCutin();
    const auto skill = BattleLogic::GetSkillData(towerId);
    // A tower without skill data gets an empty note, yet the cut-in still plays, unlike the
    // formation one.
    _lastNote = skill != nullptr ? skill->GetNoteText(BattleLogic::OwnedRarity(*UserData::Instance(), towerId)) : "";
    _skillNote->SetText(_lastNote);
    ShowOnly(*_skillCutinParent);
    CreateIcon(towerId, *_skillToyPosition);
    co_await SubCutinCoro();
    DestroyIcons();
    _showCutin = false;
}

std::string CutInScript::FullPowerNote(int32_t towerId, int32_t rarity) {
    const auto tower = TowerDataHolder::Instance().Find(towerId, nullptr);
    const auto row = tower != nullptr ? tower->fullPowerData() : nullptr;
    if (row == nullptr) {
        return {};
    }
    const std::string first = MasterText::Get("tower_status_target") + ": " +
                              MasterText::Get(fmt::format("tower_full_target_{}", row->target));
    // For a type without an effect text the note ends in a bare line break after the target line.
    return first + "\n" + FullPowerEffectText(towerId, rarity);
}

std::string CutInScript::FullPowerEffectText(int32_t towerId, int32_t rarity) {
    const auto tower = TowerDataHolder::Instance().Find(towerId, nullptr);
    const auto row = tower != nullptr ? tower->fullPowerData() : nullptr;
    if (row == nullptr) {
        return {};
    }
    const auto at = [rarity](const RarityArray& values) { return AtRarityOrZero(values, rarity); };
    const std::string key = fmt::format("tower_full_type_{}", row->type);
    // The type chooses the text and the columns that fill it. Arguments go in order: type 12 at
    // rarity 2 fills "tower_full_type_12" with attack[1], then range[1]. A new type needs a case
    // here, or its line stays empty even if its text exists.
    switch (row->type) {
        case 10:
        case 15:
            return Format::String(MasterText::Get(key), at(row->attack));
        case 11:
        case 16:
            return Format::String(MasterText::Get(key), at(row->range));
        case 12:
            return Format::String(MasterText::Get(key), at(row->attack), at(row->range));
        case 13:
            return Format::String(MasterText::Get(key), at(row->multi));
        case 14:
        case 60:
            return Format::String(MasterText::Get(key), at(row->energy));
        case 17:
            return Format::String(MasterText::Get(key), at(row->skill_time_addition));
        case 18:
        case 19:
            return Format::String(MasterText::Get(key), at(row->energy_up_auto));
        default:
            return {};
    }
}

Routine<> CutInScript::FullPowerCutinRoutine(int32_t towerId) {
    co_await WaitCutin();
    _lastNote = FullPowerNote(towerId, BattleLogic::OwnedRarity(*UserData::Instance(), towerId));
    _skillNote->SetText(_lastNote);
    ShowOnly(*_fullPowerCutinParent);
    CreateIcon(towerId, *_fullPowerToyPosition);
    co_await SubCutinCoro();
    DestroyIcons();
    _showCutin = false;
    const auto user = UserData::Instance();
    // Runs once the banner is gone and the display is free. The phase has to match exactly, so a
    // full power at another point of the tutorial does not move it on.
    if (!TutorialManager::HasFinishedTutorial(*user) &&
        user->tutorialPhase.value() == TutorialPhase::_42_PLAYER_TOWER_POWERUP3) {
        TutorialManager::ProceedTutorialPhase(*user);
    }
}

CutInScript& AttachCutIn(BattleManager& battle) {
    auto& cutIn = Instantiate<CutInScript>("Battle/CutIn");
    battle._skillCutIn = &cutIn;
    const Ref<BattleManager> owner(&battle);
    // Each hook plays on the controller's cut-in while both are there; without them the battle goes on at once.
    const auto cutInOf = [owner]() -> CutInScript* {
        return owner.Get() != nullptr ? owner->_skillCutIn.Get() : nullptr;
    };
    // The lambda is no coroutine itself: it looks up the cut-in when called and hands on a routine
    // that owns its arguments, so a running cut-in needs nothing captured here.
    battle.hooks.groupingCutIn = [cutInOf](std::vector<int32_t> towerIds) -> Routine<> {
        CutInScript* shown = cutInOf();
        return shown != nullptr ? shown->GroupingAbilityCutinRoutine(std::move(towerIds)) : Nothing();
    };
    battle.hooks.skillCutIn = [cutInOf](int32_t towerId) -> Routine<> {
        CutInScript* shown = cutInOf();
        return shown != nullptr ? shown->SkillCutinRoutine(towerId) : Nothing();
    };
    battle.hooks.fullPowerCutIn = [cutInOf](int32_t towerId) -> Routine<> {
        CutInScript* shown = cutInOf();
        return shown != nullptr ? shown->FullPowerCutinRoutine(towerId) : Nothing();
    };
    return cutIn;
}

VESK_SCRIPT(CutInScript);

}  // namespace Vesk
