#pragma once

// The about popup and what it opens: five legal popups whose texts ship with the game, the staff credits (ten taps on
// the logo show the internal version and switch the frame-rate display), a web view popup for a given address, and,
// outside the title scene, the deletion of the account.
//
// Guarantees: the legal texts are read from the game's own content when a popup is made; a Japanese player reads the
// Japanese text and everyone else the English one, the rights notice being one text for all. Every popup lives from
// its opener's show to its close and keeps nothing beyond it, but for the frame-rate display it may switch.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class DeleteAccountPopupControerScript;
class Label;
class UiButtonScript;
class WebviewScript;

/// The text of a file that ships with the game, by its content address ("Legal/Rights.txt"); empty, with a fault,
/// when it is missing.
std::string ReadShippedText(std::string_view address);

/// A popup that shows one shipped text in its `note` label when it is made.
class LegalTextPopupScript : public Component {
public:
    Ref<Label> _note;

    void Bind(Binder& bind) override;

protected:
    /// The address of the text to show, in the current language.
    virtual std::string TextAddress() const = 0;
    void OnCreate() override;
};

/// A legal popup with a Japanese and an English text: Japanese for a Japanese player, English for every other.
class LocalisedLegalPopupScript : public LegalTextPopupScript {
public:
    std::string _textAssetJa;
    std::string _textAssetEn;

protected:
    LocalisedLegalPopupScript(std::string ja, std::string en)
        : _textAssetJa(std::move(ja)), _textAssetEn(std::move(en)) {}
    std::string TextAddress() const override;
};

class TermsOfServicePopupScript final : public LocalisedLegalPopupScript {
public:
    TermsOfServicePopupScript()
        : LocalisedLegalPopupScript("Legal/TermsOfService_ja.txt", "Legal/TermsOfService_en.txt") {}
};

class PrivacyPolicyPopupScript final : public LocalisedLegalPopupScript {
public:
    PrivacyPolicyPopupScript()
        : LocalisedLegalPopupScript("Legal/PrivacyPolicy_ja.txt", "Legal/PrivacyPolicy_en.txt") {}
};

class LegalPaymentServicePopupScript final : public LocalisedLegalPopupScript {
public:
    LegalPaymentServicePopupScript()
        : LocalisedLegalPopupScript("Legal/PaymentServices_ja.txt", "Legal/PaymentServices_en.txt") {}
};

class LegalSpecifiedPopupScript final : public LocalisedLegalPopupScript {
public:
    LegalSpecifiedPopupScript()
        : LocalisedLegalPopupScript("Legal/SpecifiedCommerce_ja.txt", "Legal/SpecifiedCommerce_en.txt") {}
};

/// The rights notices: one text in every language.
class RightsPopupScript final : public LegalTextPopupScript {
public:
    std::string _textAsset = "Legal/Rights.txt";

protected:
    std::string TextAddress() const override { return _textAsset; }
};

/// The staff credits; ten taps on the logo show the internal version and switch the frame-rate display.
class StaffCreditPopupScript final : public Component {
public:
    Ref<Label> _internalVersionText;
    Ref<Label> _note;
    std::string _textAsset = "Legal/StaffCredit.txt";
    int _veskLogoClickCount = 0;

    void Bind(Binder& bind) override;
    void OnClickVeskLogo();

protected:
    void OnCreate() override;
};

/// A popup with a title and a web view of one address, set by `Init` before the popup starts.
class SimpleWebviewPopupScript final : public Component {
public:
    Ref<Label> _titleText;
    Ref<WebviewScript> _webview;
    std::string _url;

    void Bind(Binder& bind) override;
    void Init(const std::string& popupTitle, const std::string& url);

protected:
    void OnStart() override;
};

/// The about popup.
class AboutAppPopupScript final : public Component {
public:
    static constexpr std::string_view TERMS_OF_SERVICE_TEMPLATE = "About/TermsOfServicePopup";
    static constexpr std::string_view PRIVACY_POLICY_TEMPLATE = "About/PrivacyPolicyPopup";
    static constexpr std::string_view RIGHTS_TEMPLATE = "About/RightsPopup";
    static constexpr std::string_view PAYMENT_SERVICE_TEMPLATE = "About/LegalPaymentServicePopup";
    static constexpr std::string_view SPECIFIED_COMMERCE_TEMPLATE = "About/LegalSpecifiedPopup";
    static constexpr std::string_view STAFF_CREDIT_TEMPLATE = "About/StaffCreditPopup";
    static constexpr std::string_view SIMPLE_WEBVIEW_TEMPLATE = "About/SimpleWebviewPopup";

    Ref<UiButtonScript> _deleteAccountButton;
    Ref<DeleteAccountPopupControerScript> _deleteAccountPopupControer;

    void Bind(Binder& bind) override;

    Routine<> OnTermsOfServiceButtonClicked();
    Routine<> OnPrivacyPolicyButtonClicked();
    Routine<> OnRightsButtonClicked();
    Routine<> OnLegalPaymentServiceButtonClicked();
    Routine<> OnLegalSpecifiedCommerceButtonClicked();
    Routine<> OnStaffCreditButtonClicked();
    void OnUploadingVideosGuidelineButtonClicked();
    void OnDeleteAccountButton();

    /// Shows a popup made from the template and waits until it has closed.
    static Routine<> ShowPopup(std::string_view popupTemplate);
    static Routine<> ShowSimpleWebviewPopup(std::string title, std::string url);

protected:
    void OnCreate() override;
};

}  // namespace Vesk
