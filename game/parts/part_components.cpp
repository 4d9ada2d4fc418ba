// Template names and fields of the course parts, their relay and the effect component.

#include "game/parts/part_components.h"

#include "engine/io/component_registry.h"
#include "game/assets/effect_param.h"
#include "game/parts/collider_check.h"
#include "game/parts/part_kinds.h"

#include <string>

namespace game {

namespace {

// Every part names its own template and may start on another layer.
template <class T>
engine::ComponentDefinition<T> part(engine::ComponentRegistry& registry, std::string name) {
    // The member pointers belong to PartBase, so T must derive from it. The finished chain is
    // returned so that ownFields can go on adding to the same definition.
    return registry.define<T>(std::move(name))
        .field("ResName", &PartBase::ResName)
        .field("layerEnum", &PartBase::layerEnum);
}

// The fields a kind adds; most kinds add none.
template <class T>
void ownFields(engine::ComponentDefinition<T>&&) {}
// For the same argument a plain overload wins over the template above, so this kind gets its extra
// fields while kinds without an overload fall through to the empty one. A new field on a kind must
// be added in such an overload to be registered.
void ownFields(engine::ComponentDefinition<PartGeneralGoods>&& part) {
    part.field("GeneralGoods", &PartGeneralGoods::GeneralGoods).field("Value", &PartGeneralGoods::Value);
}
// These are starting values: SetData replaces both when the part receives a gate record, and Init
// then builds the display from them.
void ownFields(engine::ComponentDefinition<PartAdditionProp>&& part) {
    part.field("AddType", &PartAdditionProp::AddType).field("Value", &PartAdditionProp::Value);
}
// Also only a starting value, which a fixed-obstacle record overwrites in SetData.
void ownFields(engine::ComponentDefinition<PartFixedObstacle>&& part) {
    part.field("ChangeProperty", &PartFixedObstacle::ChangeProperty);
}
void ownFields(engine::ComponentDefinition<PartWear>&& part) {
    part.field("PartType", &PartWear::PartType);
}

} // namespace

void registerPartComponents(engine::ComponentRegistry& registry) {
    // "Skeleton" is a valid name here, yet LayerName::Of has no case for it, so such a part ends
    // up on the Default layer.
    registry.defineEnum<LayerEnum>({{"Default", LayerEnum::Default},
                                    {"Obstacle", LayerEnum::Obstacle},
                                    {"Skeleton", LayerEnum::Skeleton},
                                    {"Plane", LayerEnum::Plane}});
    registry.defineEnum<GeneralGoodsEnum>({{"Other", GeneralGoodsEnum::Other},
                                           {"Money", GeneralGoodsEnum::Money},
                                           {"Nipple", GeneralGoodsEnum::Nipple},
                                           {"Slide", GeneralGoodsEnum::Slide}});
    // The value 0 has no name in this list; a gate holding it shows no symbol.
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

    // Only the settings are registered. The run state, m_isEnter and m_bo, is left out and starts
    // false in each new relay.
    registry.define<ColliderCheck>("ColliderCheck")
        .field("Own", &ColliderCheck::Own)
        .field("CheckOnce", &ColliderCheck::CheckOnce)
        .field("CheckTag", &ColliderCheck::CheckTag)
        .field("TriggerFloor", &ColliderCheck::TriggerFloor)
        .field("TriggerShow", &ColliderCheck::TriggerShow);
    registry.define<EffectParam>("EffectParam")
        .field("AutoDestroy", &EffectParam::AutoDestroy)
        .field("Duration", &EffectParam::Duration);

    // The lambda is generic, so its body is compiled anew for each kind's type. decay_t strips the
    // const reference from that type, without which PartType could not be named.
    ForEachPartKind([&](const auto& kind) {
        using Part = typename std::decay_t<decltype(kind)>::PartType;
        // The definition is passed as a temporary, which is what the rvalue parameters of the
        // ownFields overloads accept.
        ownFields(part<Part>(registry, std::string(kind.component)));
    });
}

} // namespace game
