// The road and the steps take only their layer.

#include "game/parts/part_ground.h"

namespace game {

void PartRoad::Init() {
    SetLayer(layerEnum);
}

void PartStep::Init() {
    SetLayer(layerEnum);
}

} // namespace game
