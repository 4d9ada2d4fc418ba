// The flat document: made from simdjson's parse where it is built, else (and for every text simdjson
// refuses or might read otherwise) from the ordered tree parseOrderedJson gives, so its values, member
// order and error lines are those of parseJson.

#include "engine/io/json_document.h"

#include "engine/io/json_reading.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_set>

namespace engine {

using Kind = JsonNode::Kind;

// Appends values depth first; each container's size and end are set once what it holds is in.
class DocumentBuilder {
public:
    // Room for the values of a text of `textBytes`: one at most every few bytes in our texts.
    explicit DocumentBuilder(std::size_t textBytes) {
        m_document.m_text.reserve(textBytes);
        m_document.m_nodes.reserve(textBytes / 6 + 1);
    }

    std::uint32_t open(Kind kind, std::string_view key) {
        auto at = static_cast<std::uint32_t>(m_document.m_nodes.size());
        JsonDocument::Node& node = m_document.m_nodes.emplace_back();
        node.kind = kind;
        if (!key.empty()) std::tie(node.keyAt, node.keyLength) = keep(key);
        return at;
    }
    void close(std::uint32_t at, std::uint32_t count) {
        JsonDocument::Node& node = m_document.m_nodes[at];
        node.count = count;
        node.end = static_cast<std::uint32_t>(m_document.m_nodes.size());
    }
    JsonDocument::Node& scalar(Kind kind, std::string_view key) {
        std::uint32_t at = open(kind, key);
        close(at, 0);
        return m_document.m_nodes[at];
    }
    void string(std::string_view key, std::string_view value) {
        auto [at, length] = keep(value);
        JsonDocument::Node& node = scalar(Kind::String, key);
        node.text = {at, length};
    }

    // From a tree, which holds no key twice.
    template <class J>
    void fromTree(const J& value, std::string_view key) {
        using Type = typename J::value_t;
        switch (value.type()) {
        case Type::object: {
            std::uint32_t at = open(Kind::Object, key);
            for (const auto& [name, member] : value.items())
                fromTree(member, name);
            close(at, static_cast<std::uint32_t>(value.size()));
            return;
        }
        case Type::array: {
            std::uint32_t at = open(Kind::Array, key);
            for (const J& item : value)
                fromTree(item, {});
            close(at, static_cast<std::uint32_t>(value.size()));
            return;
        }
        case Type::string:
            return string(key, value.template get_ref<const std::string&>());
        case Type::boolean:
            scalar(Kind::Boolean, key).boolean = value.template get<bool>();
            return;
        case Type::number_integer:
            scalar(Kind::Integer, key).integer = value.template get<std::int64_t>();
            return;
        case Type::number_unsigned:
            scalar(Kind::Unsigned, key).unsignedInteger = value.template get<std::uint64_t>();
            return;
        case Type::number_float:
            scalar(Kind::Float, key).number = value.template get<double>();
            return;
        default:
            scalar(Kind::Null, key);
            return;
        }
    }

#if FROG_HAVE_SIMDJSON
    // False when the program is asked to stop. Numbers take nlohmann's kinds: an integer written without
    // a minus is unsigned.
    bool fromParse(simdjson::dom::element value, std::string_view key) {
        if (!m_stopWatch.keepGoing()) return false;
        using Type = simdjson::dom::element_type;
        switch (value.type()) {
        case Type::OBJECT: {
            simdjson::dom::object members = value.get_object().value_unsafe();
            std::uint32_t at = open(Kind::Object, key);
            std::uint32_t count = 0;
            std::unordered_set<std::string_view> keys; // of a large object only
            const std::size_t size = members.size();
            for (simdjson::dom::key_value_pair member : members) {
                if (!m_duplicate) noteIfTwice(at, size, member.key, keys);
                if (!fromParse(member.value, member.key)) return false;
                ++count;
            }
            close(at, count);
            return true;
        }
        case Type::ARRAY: {
            std::uint32_t at = open(Kind::Array, key);
            std::uint32_t count = 0;
            simdjson::dom::array items = value.get_array().value_unsafe();
            for (simdjson::dom::element item : items) {
                if (!fromParse(item, {})) return false;
                ++count;
            }
            close(at, count);
            return true;
        }
        case Type::STRING:
            string(key, value.get_string().value_unsafe());
            return true;
        case Type::INT64: {
            std::int64_t v = value.get_int64().value_unsafe();
            if (v >= 0)
                scalar(Kind::Unsigned, key).unsignedInteger = static_cast<std::uint64_t>(v);
            else
                scalar(Kind::Integer, key).integer = v;
            return true;
        }
        case Type::UINT64:
            scalar(Kind::Unsigned, key).unsignedInteger = value.get_uint64().value_unsafe();
            return true;
        case Type::DOUBLE:
            scalar(Kind::Float, key).number = value.get_double().value_unsafe();
            return true;
        case Type::BOOL:
            scalar(Kind::Boolean, key).boolean = value.get_bool().value_unsafe();
            return true;
        case Type::NULL_VALUE:
            scalar(Kind::Null, key);
            return true;
        }
        return true;
    }

    const std::optional<std::string>& duplicate() const {
        return m_duplicate;
    }
#endif

    JsonDocument take(bool keyTwice = false) {
        m_document.m_keyTwice = keyTwice;
        return std::move(m_document);
    }

private:
    std::pair<std::uint32_t, std::uint32_t> keep(std::string_view text) {
        auto at = static_cast<std::uint32_t>(m_document.m_text.size());
        m_document.m_text.append(text);
        return {at, static_cast<std::uint32_t>(text.size())};
    }

#if FROG_HAVE_SIMDJSON
    // Notes the first key found twice in the text, in reading order as the tree builders find it: the
    // next member's key of the object at `object` (of `size` members) against those already in, one by
    // one in a small object, through `keys` (the keys so far) in a large one.
    void noteIfTwice(std::uint32_t object, std::size_t size, std::string_view key,
                     std::unordered_set<std::string_view>& keys) {
        constexpr std::size_t kCompared = 16;
        bool twice = false;
        if (size <= kCompared) {
            const std::vector<JsonDocument::Node>& nodes = m_document.m_nodes;
            const char* text = m_document.m_text.data();
            for (auto at = object + 1; at < nodes.size() && !twice; at = nodes[at].end)
                twice = nodes[at].keyLength == key.size() &&
                        (key.empty() || std::memcmp(text + nodes[at].keyAt, key.data(), key.size()) == 0);
        } else {
            twice = !keys.insert(key).second;
        }
        if (twice) m_duplicate = std::string(key);
    }

    json_reading::StopWatch m_stopWatch;
    std::optional<std::string> m_duplicate;
#endif
    JsonDocument m_document;
};

std::optional<JsonDocument> JsonDocument::parse(std::string_view text, std::string_view source,
                                                JsonLimits limits) {
    // Places in the block are 32-bit; no text of ours comes near, whatever a reader's cap.
    constexpr std::size_t kMostBytes = std::size_t(1) << 31;
    if (text.size() >= kMostBytes) limits.maxBytes = std::min(limits.maxBytes, kMostBytes - 1);
#if FROG_HAVE_SIMDJSON
    std::optional<json_reading::FastParse> own;
    json_reading::FastParse& parse = json_reading::FastParse::forText(text.size(), own);
    if (std::optional<simdjson::dom::element> root = parse.read(text, limits)) {
        DocumentBuilder builder(text.size());
        bool built = builder.fromParse(*root, {});
        parse.done();
        if (!built) {
            json_reading::logStopped(source);
            return std::nullopt;
        }
        if (builder.duplicate()) json_reading::logDuplicate(source, *builder.duplicate());
        return builder.take(builder.duplicate().has_value());
    }
    parse.done();
#endif
    // The ordered tree, so that members keep the text's order here too.
    std::optional<OrderedJson> tree = parseOrderedJson(text, source, limits);
    if (!tree) return std::nullopt;
    DocumentBuilder builder(text.size());
    builder.fromTree(*tree, {});
    return builder.take();
}

JsonDocument JsonDocument::of(const Json& value) {
    DocumentBuilder builder(0);
    builder.fromTree(value, {});
    return builder.take();
}

const char* JsonNode::typeName() const {
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return "boolean";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    default:
        return "number";
    }
}

std::optional<JsonNode> JsonNode::member(std::string_view key) const {
    if (!isObject()) return std::nullopt;
    // The names compared here, in the block: the length and first letter tell most apart without a call.
    const std::vector<JsonDocument::Node>& nodes = m_document->m_nodes;
    const char* text = m_document->m_text.data();
    std::optional<JsonNode> found;
    for (std::uint32_t at = m_at + 1, end = node().end; at < end; at = nodes[at].end) {
        const JsonDocument::Node& n = nodes[at];
        if (n.keyLength != key.size()) continue;
        if (!key.empty() && (text[n.keyAt] != key[0] || std::memcmp(text + n.keyAt, key.data(), key.size())))
            continue;
        if (!m_document->m_keyTwice) return JsonNode(m_document, at);
        found = JsonNode(m_document, at);
    }
    return found;
}

Json JsonNode::toJson() const {
    switch (kind()) {
    case Kind::Object: {
        Json object = Json::object();
        for (JsonNode value : children())
            object[std::string(value.key())] = value.toJson();
        return object;
    }
    case Kind::Array: {
        Json array = Json::array();
        for (JsonNode item : children())
            array.push_back(item.toJson());
        return array;
    }
    case Kind::String:
        return std::string(string());
    case Kind::Boolean:
        return boolean();
    case Kind::Integer:
        return integer();
    case Kind::Unsigned:
        return unsignedInteger();
    case Kind::Float:
        return node().number;
    default:
        return nullptr;
    }
}

} // namespace engine
