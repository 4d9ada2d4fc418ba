#pragma once
// The ground of the course: the road of a level (from its level row, without a record) and the steps
// placed by groups. Both only take their layer.

#include "game/parts/part_base.h"

namespace game {

class PartRoad : public PartBase {
public:
    void Init() override;
};

class PartStep : public PartBase {
public:
    void Init() override;
    void SetData(const PartConfigBase& /*config*/) override {}
    void TriggerEnter(engine::Collider& /*other*/) override {}
};

} // namespace game
