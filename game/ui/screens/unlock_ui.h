#pragma once
// The unlock popup ("UI/UnlockUI") the victory screen opens after levels 3, 6, 9 and 12: a picture of
// what a video unlocks, a watch button and a cancel button. A successful video grants skin 1 when it is
// not owned yet, otherwise 500 diamonds as the shop's video does; either is saved at once.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/ui_interface.h"

namespace engine {
class Button;
}

namespace game {

class SpriteArray;

class UnlockUI : public engine::Component, public UIInterface {
public:
    static constexpr int UnlockSkin = 1;
    static constexpr int VideoReward = 500;

    engine::Handle<SpriteArray> Image_1;
    engine::Handle<engine::Button> LookBtn;
    engine::Handle<engine::Button> CancelBtn;

    // Attaches the buttons' listeners.
    void awake() override;

    void SetData(int index);
    void Show() override;
    void Hide() override;
    void Close() override {}

    void Look();
    void Cancel();

private:
    void askVideo();
};

} // namespace game
