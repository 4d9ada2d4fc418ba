#pragma once
// The simple pickups: the diamond (one more diamond for the run), the goods (a kind and a value, no
// effect on contact) and the lottery marker (hides itself; with the lottery wheel switched on in the
// settings asset it also asks the flow controller to open the wheel).

#include "game/parts/part_base.h"

namespace game {

class PartDiamond : public PartBase {
public:
    static constexpr const char* EffectName = "effect_diamond";
    static constexpr const char* SoundName = "diamond";

    // Pays one diamond, shakes, sounds "diamond", sparkles and hides.
    void TriggerEnter(engine::Collider& other) override;
    void AddNeeds(PartNeeds& needs) const override;
};

class PartGeneralGoods : public PartBase {
public:
    GeneralGoodsEnum GeneralGoods = GeneralGoodsEnum::Other;
    int Value = 1;

    void Init() override;
    void SetData(const PartConfigBase& config) override;
    void TriggerEnter(engine::Collider& /*other*/) override {}
};

class PartLottery : public PartBase {
public:
    void Init() override;
    void TriggerFloor() override {}
    void TriggerEnter(engine::Collider& other) override;
};

} // namespace game
