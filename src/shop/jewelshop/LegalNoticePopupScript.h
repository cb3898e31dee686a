#pragma once

// The jewel shop's legal-notice popups, which only show their notice and close.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class LegalNoticePopupScript final : public Component {
public:
    void Close();
    void Bind(Binder& bind) override;
};

}  // namespace Vesk
