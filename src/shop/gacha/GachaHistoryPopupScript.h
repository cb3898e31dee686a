#pragma once

// The player's past pulls, newest as the server orders them: one line a pull with the gacha's name, the local date
// and every tower drawn, duplicates followed by the happy medals they gave. The popup reads the history the gacha page
// fetched before opening it.

#include "data/api/GachaApi.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;

class GachaHistoryItem : public Component {
public:
    static constexpr const char* TEMPLATE = "Gacha/GachaHistoryItem";
    /// The height of a line of more than one tower.
    static constexpr float MULTI_PULL_HEIGHT = 640.0F;

    Ref<Label> _pullDateText;
    Ref<Label> _gachaNameText;
    Ref<Label> _gachaResultText;

    void Init(const Api::GachaHistory& history);

    void Bind(Binder& bind) override;
};

class GachaHistoryPopupScript : public Component {
public:
    Ref<Node> itemParent;
    Ref<Node> noteText;

    void OnClose();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
};

}  // namespace Vesk
