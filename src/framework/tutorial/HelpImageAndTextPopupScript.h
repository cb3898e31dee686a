#pragma once

// The paged help popup: a picture and a text a page, previous and next arrows, and a proceed button that reads
// "next" on every page but the last and "OK" there, where it closes the popup. The back key goes back a page and
// never closes it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;
class Label;
class PrevNextArrowButtonsScript;
class UiButtonScript;
struct UserHelpData;
struct Sprite;

class HelpImageAndTextPopupScript : public Component {
public:
    Ref<Image> _userHelpImage;
    Ref<Label> _message;
    Ref<Label> _proceedButtonLabel;
    Ref<PrevNextArrowButtonsScript> prevNextArrowButtons;
    Ref<UiButtonScript> _proceedButton;

    /// The picture of a page by its number (the help atlas's "user_help_<n>"); replaceable for tests.
    static std::function<std::shared_ptr<const Sprite>(int helpImage)>& HelpSprite();

    void Init(int userHelpGroupNumber);
    void ShowPage(int page);
    void OnPrevButtonClicked();
    void OnNextButtonClicked();
    void OnBack();
    int CurrentPage() const { return _currentPage; }
    int PageCount() const { return static_cast<int>(_userHelpDatas.size()); }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::vector<std::shared_ptr<const UserHelpData>> _userHelpDatas;
    int _currentPage = 0;
};

}  // namespace Vesk
