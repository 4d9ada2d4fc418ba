#pragma once
// Typed values in JSON: decoding with a reason when the type is wrong, encoding for writers, readers
// that fall back to a default with an error line (tables, records), enums by name or number, and
// `JsonRecord<T>`, a declared list of a plain record's fields read and written in that order.
//
// Accepted forms: int (integer, or an integral number in range), float (finite and in float range),
// bool, string, Vec2/3/4 ([x, y, ...] or {"x":..}), Color ([r, g, b(, a)], {"r":..}, "#RRGGBB(AA)"),
// Quat (Euler degrees [x, y, z] or {"x","y","z"}, or [x, y, z, w] / {"x","y","z","w"}),
// std::vector of any of these (a JSON array), enums (a registered name or a listed number).

#include "engine/core/math.h"
#include "engine/io/json.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The members of one enumeration, for reading it by name or by number.
class EnumNames {
public:
    void add(std::string name, std::int64_t value);
    const std::string* nameOf(std::int64_t value) const;
    const std::int64_t* valueOf(std::string_view name) const;
    bool hasValue(std::int64_t value) const { return nameOf(value) != nullptr; }
    // "A, B, C" for error lines.
    std::string listNames() const;

private:
    std::vector<std::pair<std::string, std::int64_t>> m_members;
};

class EnumTables {
public:
    template <class E>
    void define(std::initializer_list<std::pair<const char*, E>> members) {
        static_assert(std::is_enum_v<E>);
        EnumNames& names = m_tables[std::type_index(typeid(E))];
        names = EnumNames();
        for (const auto& [name, value] : members)
            names.add(name, static_cast<std::int64_t>(value));
    }
    template <class E>
    const EnumNames* find() const {
        auto it = m_tables.find(std::type_index(typeid(E)));
        return it == m_tables.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::type_index, EnumNames> m_tables;
};

// Decoding of the basic types: false with a reason ("expected a number, got string \"x\"").
bool decodeJson(const Json& j, bool& out, std::string& error);
bool decodeJson(const Json& j, int& out, std::string& error);
bool decodeJson(const Json& j, std::int64_t& out, std::string& error);
bool decodeJson(const Json& j, float& out, std::string& error);
bool decodeJson(const Json& j, double& out, std::string& error);
bool decodeJson(const Json& j, std::string& out, std::string& error);
bool decodeJson(const Json& j, Vec2& out, std::string& error);
bool decodeJson(const Json& j, Vec3& out, std::string& error);
bool decodeJson(const Json& j, Vec4& out, std::string& error);
bool decodeJson(const Json& j, Color& out, std::string& error);
bool decodeJson(const Json& j, Quat& out, std::string& error);
bool decodeEnum(const Json& j, std::int64_t& out, const EnumNames* names, std::string& error);
// The rotation of quaternion components [x, y, z, w] as decodeJson reads them (normalised); false when
// their length is zero or not finite.
bool quaternionFromComponents(Vec4 xyzw, Quat& out);
// A colour written "#RRGGBB" or "#RRGGBBAA", as decodeJson reads it; false for any other text.
bool colourFromHex(std::string_view text, Color& out);

OrderedJson encodeJson(bool v);
OrderedJson encodeJson(int v);
OrderedJson encodeJson(std::int64_t v);
OrderedJson encodeJson(float v);
OrderedJson encodeJson(double v);
OrderedJson encodeJson(const std::string& v);
OrderedJson encodeJson(const Vec2& v);
OrderedJson encodeJson(const Vec3& v);
OrderedJson encodeJson(const Vec4& v);
OrderedJson encodeJson(const Color& v);
OrderedJson encodeJson(const Quat& v); // [x, y, z, w]

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

// Any supported type, including enums (looked up in `enums`) and vectors. On failure `out` is unchanged.
template <class V>
bool decodeValue(const Json& j, V& out, std::string& error, const EnumTables* enums = nullptr) {
    if constexpr (std::is_enum_v<V>) {
        std::int64_t raw = 0;
        if (!decodeEnum(j, raw, enums ? enums->find<V>() : nullptr, error)) return false;
        out = static_cast<V>(raw);
        return true;
    } else if constexpr (IsStdVector<V>::value) {
        if (!j.is_array()) {
            error = "expected an array, got " + describeJson(j);
            return false;
        }
        V items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename V::value_type item{};
            if (!decodeValue(j[i], item, error, enums)) {
                error = "element " + std::to_string(i) + ": " + error;
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        return decodeJson(j, out, error);
    }
}

template <class V>
OrderedJson encodeValue(const V& v, const EnumTables* enums = nullptr) {
    if constexpr (std::is_enum_v<V>) {
        const EnumNames* names = enums ? enums->find<V>() : nullptr;
        auto raw = static_cast<std::int64_t>(v);
        if (const std::string* name = names ? names->nameOf(raw) : nullptr) return OrderedJson(*name);
        return OrderedJson(raw);
    } else if constexpr (IsStdVector<V>::value) {
        OrderedJson array = OrderedJson::array();
        for (const auto& item : v)
            array.push_back(encodeValue(item, enums));
        return array;
    } else {
        return encodeJson(v);
    }
}

// `value` as a V, or `fallback` with an error line "<where>: <reason>".
template <class V>
V readValue(const Json& value, const V& fallback, std::string_view where, const EnumTables* enums = nullptr);

// Member `key` of `object` as a V: `fallback` silently when absent, with an error line naming
// `source` and the key when it has the wrong type (or when `object` is not an object).
template <class V>
V readMember(const Json& object, std::string_view key, const V& fallback, std::string_view source,
             const EnumTables* enums = nullptr);

void logJsonValueError(std::string_view where, std::string_view reason);

template <class V>
V readValue(const Json& value, const V& fallback, std::string_view where, const EnumTables* enums) {
    V out = fallback;
    std::string error;
    if (!decodeValue(value, out, error, enums)) {
        logJsonValueError(where, error);
        return fallback;
    }
    return out;
}

template <class V>
V readMember(const Json& object, std::string_view key, const V& fallback, std::string_view source,
             const EnumTables* enums) {
    if (!object.is_object()) {
        logJsonValueError(source, "expected an object, got " + describeJson(object));
        return fallback;
    }
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    std::string where(source);
    where.append(": \"").append(key).append("\"");
    return readValue(*it, fallback, where, enums);
}

// A plain record's fields, declared once in the order they are written:
//   JsonRecord<GameData> schema; schema.field("level", &GameData::level).field("money", &GameData::money);
template <class T>
class JsonRecord {
public:
    explicit JsonRecord(const EnumTables* enums = nullptr) : m_enums(enums) {}

    template <class V, class C>
    JsonRecord& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        const EnumTables* enums = m_enums;
        m_fields.push_back(
            Field{std::move(name),
                  [member, enums](const T& record) { return encodeValue<V>(record.*member, enums); },
                  [member, enums](const Json& j, T& record, std::string& error) {
                      return decodeValue<V>(j, record.*member, error, enums);
                  }});
        return *this;
    }

    // One object, members in declared order.
    OrderedJson write(const T& record) const {
        OrderedJson out = OrderedJson::object();
        for (const Field& f : m_fields)
            out[f.name] = f.write(record);
        return out;
    }

    // Reads the declared fields present in `json`. An absent field keeps its value; a field of the
    // wrong type keeps it too, with an error line; members the record lacks are ignored.
    // False with an error line when `json` is not an object.
    bool read(const Json& json, T& record, std::string_view source) const {
        if (!json.is_object()) {
            logJsonValueError(source, "expected an object, got " + describeJson(json));
            return false;
        }
        for (const Field& f : m_fields) {
            auto it = json.find(f.name);
            if (it == json.end()) continue;
            std::string error;
            if (!f.read(*it, record, error))
                logJsonValueError(std::string(source) + ": \"" + f.name + "\"", error);
        }
        return true;
    }

    std::size_t fieldCount() const { return m_fields.size(); }

private:
    struct Field {
        std::string name;
        std::function<OrderedJson(const T&)> write;
        std::function<bool(const Json&, T&, std::string&)> read;
    };
    const EnumTables* m_enums;
    std::vector<Field> m_fields;
};

} // namespace engine
