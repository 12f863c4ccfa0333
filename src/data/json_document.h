// A read-only JSON value tree filled from text and queried by path. Texts in
// and out are GBK (code page 936); inside, every string is UTF-16. The
// document owns every node: they live in its arena and go with it, or with
// the next parse.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/arena.h"
#include "data/code_page_text.h"

enum class JsonKind : int32_t { Null = 0, Number = 1, Integer = 2, Boolean = 3, String = 4, Array = 5, Object = 6 };

// Error codes of JsonDocument::parse.
enum JsonError : int {
    jsonOk = 0,
    jsonEmptyText = -2,
    jsonOutOfMemory = -3,
    jsonMalformedObject = -4,
    jsonUnclosed = -5,
    jsonMalformedValue = -6,
};

class JsonNode;

// The elements of an array, or the members of an object in the order of
// their first insertion. Capacity 8 at the first append, then 2 × c + 1.
class ElementList {
public:
    size_t count() const { return count_; }
    size_t capacity() const { return capacity_; }
    JsonNode* at(size_t index) const { return items_[index]; }
    void append(Arena& arena, JsonNode* node) {
        if (count_ == capacity_) grow(arena);
        items_[count_++] = node;
    }
    void replace(size_t index, JsonNode* node) { items_[index] = node; }

private:
    void grow(Arena& arena);

    JsonNode** items_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};

// The members of an object: hash chains over the key's UTF-16 bytes, plus
// the order list. 11 buckets, grown to 2 × b + 1 when the member count
// reaches trunc(buckets × 0.75).
class MemberTable {
public:
    explicit MemberTable(Arena& arena);

    size_t count() const { return count_; }
    size_t bucketCount() const { return bucketCount_; }
    const ElementList& order() const { return order_; }

    const JsonNode* find(WideTextView key) const;
    // Adds the node under `key`, which must live as long as the table; an
    // existing member of that name is replaced in place.
    void insert(Arena& arena, WideTextView key, JsonNode* node);

    static uint32_t hashOf(WideTextView key);

private:
    JsonNode*& bucketOf(uint32_t hash) const { return buckets_[(hash & 0x7FFFFFFFu) % bucketCount_]; }
    void grow(Arena& arena);

    JsonNode** buckets_;
    uint32_t bucketCount_;  // 32 bits make the bucket's remainder quick to find
    size_t count_ = 0;
    size_t threshold_;
    static constexpr float loadFactor = 0.75f;
    ElementList order_;
};

// One value. Its texts (a string, a scalar's token, a member's name) are
// views into the document's text or its arena.
class JsonNode {
public:
    JsonKind kind() const { return kind_; }
    double number() const { return kind_ == JsonKind::Number ? value_.number : 0; }
    int64_t integer() const { return kind_ == JsonKind::Integer ? value_.integer : 0; }
    bool boolean() const { return kind_ == JsonKind::Boolean && value_.boolean; }
    // The characters of a string node; empty for any other.
    WideTextView string() const { return kind_ == JsonKind::String ? text() : WideTextView(); }
    const ElementList* elements() const { return kind_ == JsonKind::Array ? value_.elements : nullptr; }
    const MemberTable* members() const { return kind_ == JsonKind::Object ? value_.members : nullptr; }
    // The token as written, for scalars but strings read from text; else empty.
    WideTextView rawText() const { return kind_ == JsonKind::String ? WideTextView() : text(); }
    const JsonNode* parent() const { return parent_; }
    // The member name; empty when the node is no member (a name is never empty).
    WideTextView key() const { return WideTextView(key_, keyLength_); }
    // Members of an object, elements of an array, else 0.
    size_t count() const;
    // The element, or the member in insertion order; null when out of range.
    const JsonNode* child(int64_t index) const;
    const JsonNode* member(WideTextView name) const;

private:
    friend class MemberTable;
    friend class JsonParser;
    friend class JsonDocument;

    explicit JsonNode(JsonKind kind) : kind_(kind) {}
    WideTextView text() const { return WideTextView(text_, textLength_); }
    void setText(WideTextView text) {
        text_ = text.data();
        textLength_ = uint32_t(text.size());
    }
    // Lets go of the value and the raw text; the kind stays.
    void empty() {
        value_ = {};
        setText({});
    }

    JsonKind kind_;
    uint32_t keyHash_ = 0;
    union {
        double number;
        int64_t integer;
        int32_t boolean;
        ElementList* elements;
        MemberTable* members;
    } value_{};
    const WCHAR* text_ = nullptr;  // a string's characters, or a scalar's token
    uint32_t textLength_ = 0;
    uint32_t keyLength_ = 0;
    const WCHAR* key_ = nullptr;
    JsonNode* parent_ = nullptr;
    JsonNode* next_ = nullptr;  // the next member in the same bucket
    size_t position_ = 0;       // index in the parent's element or order list
};

class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Fills the document from GBK text. With `unescapeU`, "\uXXXX" in strings
    // becomes one character; without, the six characters stay. On failure the
    // root is emptied, `errorCode` gets a JsonError and `errorPosition` the
    // UTF-16 index where scanning stopped.
    bool parse(std::string_view text, bool unescapeU, int* errorCode = nullptr, int* errorPosition = nullptr);

    // Member count of an object, element count of an array, else 0.
    int countAt(std::string_view path) const;
    // The string at the path in GBK; empty when the path leads nowhere or to
    // anything but a string.
    std::string textAt(std::string_view path) const;
    // The node at the path (GBK), or null when it leads nowhere.
    const JsonNode* nodeAt(std::string_view path) const;
    const JsonNode* root() const { return root_.get(); }

private:
    WideText text_;  // the text of the last parse, which strings and tokens point into
    Arena arena_;    // every node but the root, the lists and tables, unescaped texts
    std::unique_ptr<JsonNode> root_;
};
