#pragma once

// The monthly pass mark of the stage popup: shown only for a coin-rush stage, and then exactly while the pass is
// active, looked at again every frame so it goes in the frame the pass expires.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Image;

class MonthlyPassIcon : public Component {
public:
    Ref<Image> _monthlyPassIconImage;

    /// Called by the stage popup when it sets up a stage.
    void Init(bool isCoinRush);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Follow();
    bool _isCoinRush = false;
};

}  // namespace Vesk
