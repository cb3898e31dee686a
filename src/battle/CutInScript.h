#pragma once

// The battle's cut-ins: a banner with a tower's figure and a note, held over the field for about 2.5 s while the
// battle stands still. The formation cut-in plays once at the start when the formation has abilities, the skill
// cut-in the first time a tower's skill is used, the full-power cut-in each time a tower reaches full power. One shows
// at a time; a later one waits, frame by frame, until the display is free. Everything here runs on real time, as the
// callers pause the battle around it. The figures a cut-in makes live only while it shows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class AnimationPlayer;
class BattleManager;
class Label;

class CutInScript : public Component {
public:
    static constexpr float SHOW_TIME = 2.0F;
    static constexpr int FORMATION_PLACES = 8;

    Ref<Node> _imageParent;
    Ref<Label> _skillNote;
    Ref<Node> _skillCutinParent;
    Ref<Node> _fullPowerCutinParent;
    Ref<Node> _formationCutinParent;
    Ref<AnimationPlayer> _skillCutInAnimRoot;
    Ref<AnimationPlayer> _fullPowerCutInAnimRoot;
    Ref<AnimationPlayer> _groupingCutinAnimRoot;
    Ref<Node> _skillToyPosition;
    Ref<Node> _fullPowerToyPosition;
    std::array<Ref<Node>, FORMATION_PLACES> _formationToyPosition;
    int _sortingLayer = 0;

    Routine<> GroupingAbilityCutinRoutine(std::vector<int32_t> grouping);
    Routine<> SkillCutinRoutine(int32_t towerId);
    Routine<> FullPowerCutinRoutine(int32_t towerId);

    /// How many cut-ins have shown.
    int ShownCount() const { return _shownCount; }
    bool IsShowing() const { return _showCutin; }

    /// The banner clip of a language: Japanese 1, Traditional Chinese 3, any other English.
    static std::string BannerClip(std::string_view banner, int32_t lang);
    /// The full-power note: the target line, a line break, the effect line.
    static std::string FullPowerNote(int32_t towerId, int32_t rarity);
    /// The effect line alone: the text of the row's kind with its values at a rarity; empty for a kind with none.
    static std::string FullPowerEffectText(int32_t towerId, int32_t rarity);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine<> WaitCutin();
    Routine<> SubCutinCoro();
    void ShowCutin();
    void HideCutin();
    void ShowOnly(Node& banner);
    void CreateIcon(int32_t towerId, Node& parent);
    void DestroyIcons();

    bool _showCutin = false;
    std::string _lastNote;
    int _shownCount = 0;
    std::vector<Ref<Node>> _icons;
};

/// Makes the scene's cut-in object and hangs its three cut-ins on the controller's hooks.
CutInScript& AttachCutIn(BattleManager& battle);

}  // namespace Vesk
