#pragma once
// The number gate: an operation symbol and a one- or two-digit number built from digit models under
// the children "sign", "number_1" and "number_2". Passing through it hides it; it changes nothing.

#include "engine/core/handle.h"
#include "game/parts/part_base.h"

#include <map>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class PartAdditionProp : public PartBase {
public:
    // 0 (what a record without one holds) and values beyond Chu show no symbol.
    TeamCountChangeEnum AddType = static_cast<TeamCountChangeEnum>(0);
    // 0 .. 99; outside that the error line is written and no digit shows.
    int Value = 1;

    void Init() override;
    void SetData(const PartConfigBase& config) override;
    void TriggerEnter(engine::Collider& other) override;

    // The digit models and symbols, for whoever inspects the gate.
    const std::vector<engine::Handle<engine::Object>>& Digits1() const { return m_numGoLst_1; }
    const std::vector<engine::Handle<engine::Object>>& Digits2() const { return m_numGoLst_2; }
    engine::Object* Number1() const { return m_number_1.get(); }
    engine::Object* Number2() const { return m_number_2.get(); }
    engine::Object* Symbol(TeamCountChangeEnum type) const;

private:
    void collectDigits(engine::Handle<engine::Object>& place, const char* name,
                       std::vector<engine::Handle<engine::Object>>& digits);
    static void show(const std::vector<engine::Handle<engine::Object>>& digits, int digit);

    std::vector<engine::Handle<engine::Object>> m_numGoLst_1;
    engine::Handle<engine::Object> m_number_1;
    std::vector<engine::Handle<engine::Object>> m_numGoLst_2;
    engine::Handle<engine::Object> m_number_2;
    engine::Handle<engine::Object> m_sign;
    std::map<TeamCountChangeEnum, engine::Handle<engine::Object>> m_signDic;
};

} // namespace game
