// Diamond, goods and lottery marker.

#include "game/parts/part_pickups.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/assets/effect_param.h"
#include "game/audio/sound_extension.h"
#include "game/audio/vibrator.h"
#include "game/core/project.h"
#include "game/player/player.h"
#include "game/player/player_messages.h"

namespace game {

// Contact effects run at once inside the trigger callback, with no timers; the goods instead only
// take their kind and value from the level record. The runner and the spark effect are both
// optional here, so a diamond still shakes, sounds and hides without them.
void PartDiamond::TriggerEnter(engine::Collider& /*other*/) {
    if (game::Player* player = Player()) player->SetDiamond(1, true);
    Extension::Shake(scene(), Vibration::SHORT);
    SoundExtension::PlaySound(scene(), SoundName);
    if (engine::Object* effect = EffectParam::Take(scene(), EffectName)) {
        effect->transform().setPosition(transform().position());
        effect->transform().setLocalScale({1, 1, 1});
    }
    Hide();
}

void PartDiamond::AddNeeds(PartNeeds& needs) const {
    needs.Sounds.push_back(SoundName);
    needs.Effects.push_back(EffectName);
}

void PartGeneralGoods::Init() {
    SetLayer(layerEnum);
}

void PartGeneralGoods::SetData(const PartConfigBase& config) {
    // A record of another type changes nothing, so the goods keep their defaults, Other and 1.
    if (const auto* goods = dynamic_cast<const PartGeneralGoodsConfig*>(&config)) {
        GeneralGoods = goods->GeneralGoods;
        Value = goods->Value;
    }
}

void PartLottery::Init() {
    SetLayer(layerEnum);
}

void PartLottery::TriggerEnter(engine::Collider& /*other*/) {
    engine::log::trace("抽奖...");
    Hide();
    // The marker is already hidden when the signal goes out; with the feature off, contact only
    // logs and hides.
    if (Project::Instance(scene()).Features.LotteryWheel) SendSignal(scene(), EventMsgID::Lottery);
}

} // namespace game
