#pragma once
// A JSON text parsed into one flat block of values and read in place, without nlohmann's tree: for large
// texts read once into records (the level file), where making and freeing the tree's maps and strings
// costs several times the parse. It reads what parseJson reads, with the same checks and error lines
// (size and depth caps, invalid UTF-8, a key twice in one object, stop requests), and its numbers are of
// the kinds parseJson gives them. `JsonNode::toJson` gives any value as the tree, for the uncommon forms
// and the error lines of the typed readers (engine/io/json_value.h).

#include "engine/io/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonDocument;

// One value of a document; valid while its document lives.
class JsonNode {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const;
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const;
    // "number", "object" and so on, as nlohmann names the kinds in the error lines of the tree's readers.
    const char* typeName() const;

    // Elements of an array or members of an object, in the text's order (a key twice may be listed
    // twice); 0 for the rest.
    std::size_t size() const;
    // The member named `key`, the last of a key twice as the tree keeps it; none when absent or when this
    // is not an object.
    std::optional<JsonNode> member(std::string_view key) const;
    // The name of a member of an object (empty for an element of an array).
    std::string_view key() const;

    bool boolean() const;
    std::int64_t integer() const;          // Kind::Integer
    std::uint64_t unsignedInteger() const; // Kind::Unsigned
    // Any number as a double, as the tree's get<double> converts it.
    double number() const;
    std::string_view string() const;

    // The value as the tree parseJson gives (for the forms the caller reads only through the tree).
    Json toJson() const;

    // The elements of an array, or the values of an object's members, in the text's order (a key twice
    // may be listed twice).
    class Children {
    public:
        class Iterator {
        public:
            JsonNode operator*() const { return {m_document, m_at}; }
            Iterator& operator++();
            bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

        private:
            friend class Children;
            Iterator(const JsonDocument* document, std::uint32_t at) : m_document(document), m_at(at) {}
            const JsonDocument* m_document;
            std::uint32_t m_at;
        };
        // None at all, for a member that is absent.
        Children() = default;
        Iterator begin() const { return {m_document, m_first}; }
        Iterator end() const { return {m_document, m_end}; }

    private:
        friend class JsonNode;
        Children(const JsonDocument* document, std::uint32_t first, std::uint32_t end)
            : m_document(document), m_first(first), m_end(end) {}
        const JsonDocument* m_document = nullptr;
        std::uint32_t m_first = 0, m_end = 0;
    };
    Children children() const;

private:
    friend class JsonDocument;
    JsonNode(const JsonDocument* document, std::uint32_t at) : m_document(document), m_at(at) {}
    const auto& node() const;

    const JsonDocument* m_document;
    std::uint32_t m_at;
};

class JsonDocument {
public:
    // None with the error line parseJson gives for the same text.
    static std::optional<JsonDocument> parse(std::string_view text, std::string_view source,
                                             JsonLimits limits = {});
    // The tree's value as a document (for readers fed a tree, and for tests).
    static JsonDocument of(const Json& value);

    JsonNode root() const { return {this, 0}; }

    // A document is moved, never copied: its nodes point into it.
    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

private:
    friend class JsonNode;
    friend class DocumentBuilder;
    JsonDocument() = default;

    struct Node {
        JsonNode::Kind kind = JsonNode::Kind::Null;
        bool boolean = false;
        std::uint32_t end = 0;   // the index just past this value and everything in it
        std::uint32_t count = 0; // elements or members
        std::uint32_t keyAt = 0, keyLength = 0;
        union {
            double number;
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            struct {
                std::uint32_t at, length;
            } text;
        };
        Node() : number(0) {}
    };

    std::string_view textAt(std::uint32_t at, std::uint32_t length) const {
        return {m_text.data() + at, length};
    }

    std::vector<Node> m_nodes; // depth first: a value, then what it holds
    std::string m_text;        // every string and member name, one after the other
    bool m_keyTwice = false;   // whether any object has a key twice (the last then counts)
};

// The accessors every reader calls for every value, inline.

inline const auto& JsonNode::node() const {
    return m_document->m_nodes[m_at];
}

inline JsonNode::Kind JsonNode::kind() const {
    return node().kind;
}

inline bool JsonNode::isNumber() const {
    Kind k = kind();
    return k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float;
}

inline std::size_t JsonNode::size() const {
    return node().count;
}

inline std::string_view JsonNode::key() const {
    return m_document->textAt(node().keyAt, node().keyLength);
}

inline bool JsonNode::boolean() const {
    return node().boolean;
}

inline std::int64_t JsonNode::integer() const {
    return node().integer;
}

inline std::uint64_t JsonNode::unsignedInteger() const {
    return node().unsignedInteger;
}

inline double JsonNode::number() const {
    const auto& n = node();
    switch (n.kind) {
    case Kind::Integer:
        return static_cast<double>(n.integer);
    case Kind::Unsigned:
        return static_cast<double>(n.unsignedInteger);
    case Kind::Float:
        return n.number;
    default:
        return 0;
    }
}

inline std::string_view JsonNode::string() const {
    return m_document->textAt(node().text.at, node().text.length);
}

inline JsonNode::Children JsonNode::children() const {
    const auto& n = node();
    bool holds = n.kind == Kind::Array || n.kind == Kind::Object;
    return {m_document, holds ? m_at + 1 : n.end, n.end};
}

inline JsonNode::Children::Iterator& JsonNode::Children::Iterator::operator++() {
    m_at = m_document->m_nodes[m_at].end;
    return *this;
}

} // namespace engine
