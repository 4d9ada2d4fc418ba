// The number gate's display: symbol by operation, one or two digit places.

#include "game/parts/part_addition_prop.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <string>

namespace game {

namespace {

// Builds a gate's sign and number by hiding the digit and symbol models and then showing the ones
// that match AddType and Value. SetData stores the record, and Init reads it once, so a record set
// after Init does not alter the display. A contact then hides the whole gate. The order of these
// names matters: Init files position i under operation value i + 1, so "number_x" answers to 3.
constexpr const char* kSymbolNames[] = {"number_blue_jia", "number_blue_jian", "number_x", "number_blue_chu"};

void setShown(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

// A record of another kind fails the cast and leaves both fields as they were.
void PartAdditionProp::SetData(const PartConfigBase& config) {
    if (const auto* gate = dynamic_cast<const PartAdditionPropConfig*>(&config)) {
        AddType = gate->AddType;
        Value = gate->Value;
    }
}

engine::Object* PartAdditionProp::Symbol(TeamCountChangeEnum type) const {
    auto it = m_signDic.find(type);
    return it == m_signDic.end() ? nullptr : it->second.get();
}

void PartAdditionProp::collectDigits(engine::Handle<engine::Object>& place, const char* name,
                                     std::vector<engine::Handle<engine::Object>>& digits) {
    place = object().find(name);
    digits.clear();
    for (int d = 0; d <= 9; ++d) {
        engine::Object* digit = place ? place->find("number_blue_" + std::to_string(d)) : nullptr;
        if (!digit) engine::log::errorf(object().name(), ": ", name, " has no model for ", d);
        setShown(digit, false);
        // A missing model is stored as an empty handle, so that the index in the list stays equal
        // to the digit.
        digits.emplace_back(digit);
    }
}

void PartAdditionProp::show(const std::vector<engine::Handle<engine::Object>>& digits, int digit) {
    if (digit >= 0 && digit < static_cast<int>(digits.size())) setShown(digits[digit].get(), true);
}

void PartAdditionProp::Init() {
    // Must come before the models are hidden: SetLayer skips inactive children, so a digit hidden
    // first and shown later would keep its old layer.
    SetLayer(layerEnum);
    if (Value >= 100) engine::log::errorf(" 不能大于 99 当前是 ", Value);
    if (Value < 0) engine::log::errorf(" 不能小于 0 当前是 ", Value);

    m_sign = object().find("sign");
    m_signDic.clear();
    for (int i = 0; i < 4; ++i) {
        engine::Object* symbol = m_sign ? m_sign->find(kSymbolNames[i]) : nullptr;
        setShown(symbol, false);
        m_signDic[static_cast<TeamCountChangeEnum>(i + 1)] = symbol;
    }
    collectDigits(m_number_1, "number_1", m_numGoLst_1);
    collectDigits(m_number_2, "number_2", m_numGoLst_2);

    // A value the two places cannot show leaves them empty rather than showing a wrong number.
    bool showable = Value >= 0 && Value <= 99;
    // Negative values come this way too, with nothing shown. For 7, the first place moves to x 0.9
    // and shows 7.
    if (Value <= 9) {
        setShown(m_number_2.get(), false);
        if (m_number_1) m_number_1->transform().setLocalPosition({0.9f, 0.5f, 0});
        if (showable) {
            show(m_numGoLst_1, Value);
            show(m_numGoLst_2, 0); // its place stays hidden
        }
    } else {
        // For 42, the places stand at x 0.1 and 1.5 and show 42 / 10 = 4 and 42 % 10 = 2. For 100,
        // the second place is hidden and no digit is shown.
        if (m_number_1) m_number_1->transform().setLocalPosition({0.1f, 0.5f, 0});
        if (m_number_2) m_number_2->transform().setLocalPosition({1.5f, 0.5f, 0});
        setShown(m_number_2.get(), showable);
        if (showable) {
            show(m_numGoLst_1, Value / 10);
            show(m_numGoLst_2, Value % 10);
        }
    }
    // An operation outside Jia .. Chu (0 in a record without one) has no symbol to show.
    setShown(Symbol(AddType), true);
}

void PartAdditionProp::TriggerEnter(engine::Collider& /*other*/) {
    Hide();
}

} // namespace game
