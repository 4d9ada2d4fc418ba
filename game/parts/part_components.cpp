// Template names and fields of the course parts, their relay and the effect component.

#include "game/parts/part_components.h"

#include "engine/io/component_registry.h"
#include "game/assets/effect_param.h"
#include "game/parts/collider_check.h"
#include "game/parts/part_addition_prop.h"
#include "game/parts/part_end.h"
#include "game/parts/part_ground.h"
#include "game/parts/part_hazards.h"
#include "game/parts/part_npc.h"
#include "game/parts/part_pickups.h"
#include "game/parts/part_wear.h"

namespace game {

namespace {

// Every part names its own template and may start on another layer.
template <class T>
engine::ComponentDefinition<T> part(engine::ComponentRegistry& registry, const char* name) {
    return registry.define<T>(name)
        .field("ResName", &PartBase::ResName)
        .field("layerEnum", &PartBase::layerEnum);
}

} // namespace

void registerPartComponents(engine::ComponentRegistry& registry) {
    registry.defineEnum<LayerEnum>({{"Default", LayerEnum::Default},
                                    {"Obstacle", LayerEnum::Obstacle},
                                    {"Skeleton", LayerEnum::Skeleton},
                                    {"Plane", LayerEnum::Plane}});
    registry.defineEnum<GeneralGoodsEnum>({{"Other", GeneralGoodsEnum::Other},
                                           {"Money", GeneralGoodsEnum::Money},
                                           {"Nipple", GeneralGoodsEnum::Nipple},
                                           {"Slide", GeneralGoodsEnum::Slide}});
    registry.defineEnum<TeamCountChangeEnum>({{"Jia", TeamCountChangeEnum::Jia},
                                              {"Jian", TeamCountChangeEnum::Jian},
                                              {"Cheng", TeamCountChangeEnum::Cheng},
                                              {"Chu", TeamCountChangeEnum::Chu}});
    registry.defineEnum<PartEnum>({{"Hat", PartEnum::Hat},
                                   {"Clothes", PartEnum::Clothes},
                                   {"Pants", PartEnum::Pants},
                                   {"Shoe", PartEnum::Shoe}});
    registry.defineEnum<ColliderCheck::CheckTagEnum>(
        {{"Player", ColliderCheck::CheckTagEnum::Player},
         {"Monster", ColliderCheck::CheckTagEnum::Monster},
         {"Player_Monster", ColliderCheck::CheckTagEnum::Player_Monster}});

    registry.define<ColliderCheck>("ColliderCheck")
        .field("Own", &ColliderCheck::Own)
        .field("CheckOnce", &ColliderCheck::CheckOnce)
        .field("CheckTag", &ColliderCheck::CheckTag)
        .field("TriggerFloor", &ColliderCheck::TriggerFloor)
        .field("TriggerShow", &ColliderCheck::TriggerShow);
    registry.define<EffectParam>("EffectParam")
        .field("AutoDestroy", &EffectParam::AutoDestroy)
        .field("Duration", &EffectParam::Duration);

    part<PartRoad>(registry, "PartRoad");
    part<PartStep>(registry, "PartStep");
    part<PartDiamond>(registry, "PartDiamond");
    part<PartGeneralGoods>(registry, "PartGeneralGoods")
        .field("GeneralGoods", &PartGeneralGoods::GeneralGoods)
        .field("Value", &PartGeneralGoods::Value);
    part<PartLottery>(registry, "PartLottery");
    part<PartAdditionProp>(registry, "PartAdditionProp")
        .field("AddType", &PartAdditionProp::AddType)
        .field("Value", &PartAdditionProp::Value);
    part<PartFixedObstacle>(registry, "PartFixedObstacle")
        .field("ChangeProperty", &PartFixedObstacle::ChangeProperty);
    part<PartMove>(registry, "PartMove");
    part<PartWear>(registry, "PartWear").field("PartType", &PartWear::PartType);
    part<PartNPC>(registry, "PartNPC");
    part<PartEnd>(registry, "PartEnd");
}

} // namespace game
