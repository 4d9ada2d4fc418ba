// Fuzzes the JSON helpers: parsing, the typed readers on every member, describing and writing back.

#include "engine/io/json.h"
#include "engine/io/json_value.h"
#include "fuzz/fuzz_support.h"

namespace {

enum class Kind { A, B };

void readAs(const engine::Json& value, const engine::EnumTables& enums) {
    engine::readValue<bool>(value, false, "fuzz");
    engine::readValue<int>(value, 0, "fuzz");
    engine::readValue<std::int64_t>(value, 0, "fuzz");
    engine::readValue<float>(value, 0.0f, "fuzz");
    engine::readValue<double>(value, 0.0, "fuzz");
    engine::readValue<std::string>(value, {}, "fuzz");
    engine::readValue<engine::Vec2>(value, {}, "fuzz");
    engine::readValue<engine::Vec3>(value, {}, "fuzz");
    engine::readValue<engine::Vec4>(value, {}, "fuzz");
    engine::readValue<engine::Color>(value, {}, "fuzz");
    engine::readValue<engine::Quat>(value, {}, "fuzz");
    engine::readValue<std::vector<int>>(value, {}, "fuzz");
    engine::readValue<std::vector<engine::Vec3>>(value, {}, "fuzz");
    engine::readValue<Kind>(value, Kind::A, "fuzz", &enums);
    engine::describeJson(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::text(data, size);
    static const engine::EnumTables enums = [] {
        engine::EnumTables t;
        t.define<Kind>({{"A", Kind::A}, {"B", Kind::B}});
        return t;
    }();
    std::optional<engine::Json> json = engine::parseJson(input, "fuzz");
    if (!json) return 0;
    readAs(*json, enums);
    if (json->is_structured())
        for (const auto& item : *json)
            readAs(item, enums);
    if (json->is_object())
        for (const auto& [key, item] : json->items())
            engine::readMember<float>(*json, key, 0.0f, "fuzz");
    std::optional<std::string> written = engine::writeJson(*json, "fuzz");
    fuzz::require(written.has_value(), "parsed JSON can be written");
    std::optional<engine::Json> again = engine::parseJson(*written, "fuzz");
    fuzz::require(again && *again == *json, "written JSON parses back to the same value");
    return 0;
}
