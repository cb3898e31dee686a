#pragma once

// The settings popup with its three tabs (volume, notifications, system), the language popup that the settings and
// the title open, and the help popup whose entries are numbered texts of the localisation table.
//
// Guarantees:
// - The music and effect levels apply and are stored the moment a slider moves.
// - The sound and the two notification kinds are stored on the device the moment a toggle changes; the sound manager
//   applies the sound at once.
// - A confirmed language is set, stored and followed by a reload of the title scene; a cancelled one changes nothing.
// - A help tab lists its entries from its first number up to the first number the table lacks.
//
// Lifetimes: every routine belongs to its popup's component and ends with the popup.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/LocalizeUtil.h"

namespace Vesk {

class Button;
class Image;
class Label;
class ScrollView;
class Slider;
class TabScript;
class Toggle;
class UiButtonScript;

/// Makes a tab bar from the template's pairs "tabOn<i>" / "tabOff<i>" under `bar`, labelled by `keyPrefix` + i.
TabScript& MakeTabBar(Node& bar, const std::vector<Ref<Button>>& on, const std::vector<Ref<Button>>& off,
                      std::string_view keyPrefix);

/// The language popup: one button a language, the current one not pressable; a choice is confirmed first.
class LanguageSettingPopupScript final : public Component {
public:
    Ref<UiButtonScript> jaButton;
    Ref<UiButtonScript> enButton;
    Ref<UiButtonScript> zhtwButton;
    Ref<UiButtonScript> cancelButton;
    /// The confirmed language; none until a choice is confirmed.
    std::optional<LocalizeUtil::Lang> selectedLang;

    void Bind(Binder& bind) override;

    Routine<> OnClickJaButton();
    Routine<> OnClickEnButton();
    Routine<> OnClickZhtwButton();
    /// For the opener once the popup has closed: applies the confirmed language, if any, and tells whether there was.
    bool ApplyLangSetting();

protected:
    void OnStart() override;

private:
    Routine<> OnSelectedLanguage(LocalizeUtil::Lang lang);
    static void Apply(LocalizeUtil::Lang lang);
};

/// The notification tab: three on/off pairs, for the sound and the two kinds of local notification.
class NotificationTabContentsScript final : public Component {
public:
    Ref<Toggle> _soundOnToggle;
    Ref<Toggle> _soundOffToggle;
    Ref<Toggle> _staminaRecoveryOnToggle;
    Ref<Toggle> _staminaRecoveryOffToggle;
    Ref<Toggle> _coinBankOnToggle;
    Ref<Toggle> _coinBankOffToggle;

    void Bind(Binder& bind) override;

    void OnSoundToggleChanged(bool enabled);
    void OnStaminaRecoveryToggleChanged(bool enabled);
    void OnCoinBankToggleChanged(bool enabled);

protected:
    void OnCreate() override;

private:
    std::vector<std::pair<Ref<Toggle>*, Ref<Node>>> _checks;
};

/// The volume tab: the music and the sound effects each on a slider, heard at once and kept on the device.
class VolumeTabContentsScript final : public Component {
public:
    Ref<Slider> _bgmSlider;
    Ref<Slider> _seSlider;

    void Bind(Binder& bind) override;

    void OnBgmVolumeChanged(float volume);
    void OnSeVolumeChanged(float volume);

protected:
    void OnCreate() override;
};

/// The settings popup: a tab bar over the volume, notification and system contents.
class SettingPopupScript final : public Component {
public:
    static constexpr std::string_view LANGUAGE_POPUP_TEMPLATE = "Settings/LanguageSettingPopup";
    static constexpr int TAB_COUNT = 3;

    Ref<Node> volumeTabContent;
    Ref<Node> notificationTabContent;
    Ref<Node> systemTabContent;

    void Bind(Binder& bind) override;

    /// Shows the content of the tab (0 volume, 1 notifications, 2 system) and hides the others.
    void OnTabValueChanged(int selectedIndex);
    Routine<> OnClickedLanguageSettingButton();

    TabScript* Tabs() const { return _tabs.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::vector<Ref<Button>> _tabOn;
    std::vector<Ref<Button>> _tabOff;
    Ref<TabScript> _tabs;
};

/// One help entry: its title and body, with a line above it but for a tab's first entry.
class HelpListItemScript final : public Component {
public:
    Ref<Label> _helpTitleText;
    Ref<Label> _helpNoteText;
    Ref<Node> _lineImageRect;
    Ref<Node> _body;

    void Bind(Binder& bind) override;
    /// Fills and sizes the row for entry `id`.
    void Init(int id);
};

/// The help popup: entries 1 to 100 on the first tab, 101 to 200 on the second, 201 and on on the third.
class HelpMenuPopupScript final : public Component {
public:
    static constexpr std::string_view ROW_TEMPLATE = "Settings/HelpListItem";
    static constexpr int TAB_COUNT = 3;

    /// The entry numbers a tab shows: from its first number while "helpmenu_title_" + n is in the table.
    static std::vector<int> EntriesOfTab(int tab);

    void Bind(Binder& bind) override;
    /// Shows the scroll view of the tab and hides the others.
    void OnTabClick(int index);

    TabScript* Tabs() const { return _selectTab.Get(); }
    const std::vector<Ref<ScrollView>>& Scrolls() const { return _scrollArray; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Ref<TabScript> _selectTab;
    std::vector<Ref<ScrollView>> _scrollArray;
    std::vector<Ref<Button>> _tabOn;
    std::vector<Ref<Button>> _tabOff;
};

}  // namespace Vesk
