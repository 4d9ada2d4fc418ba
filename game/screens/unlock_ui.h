#pragma once
// The unlock popup ("UI/UnlockUI") the victory screen opens after levels 3, 6, 9 and 12: the unlock
// picture just completed, a line naming what the video grants, a watch button and a cancel button. A
// successful video grants skin 1 when it is not owned yet, otherwise 500 diamonds as the shop's video
// does; either is saved at once.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/ui/ui_interface.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class SpriteArray;

class UnlockUI final : public engine::Component, public UIInterface {
public:
    static constexpr int UnlockSkin = 1;
    static constexpr int VideoReward = 500;

    engine::Handle<SpriteArray> Image_1;
    // Optional: names the reward of the video.
    engine::Handle<engine::Text> RewardTxt;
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
    // What a watched video grants now: the skin while it is not owned, else the diamonds.
    std::string RewardText();

private:
    void askVideo();
};

} // namespace game
