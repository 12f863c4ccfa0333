#include "json_document.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr size_t firstCapacity = 8;
constexpr size_t firstBuckets = 11;
constexpr size_t firstStackRoom = 1024;
constexpr UINT gbkCodePage = 936;

bool isWhitespace(WCHAR c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; }
bool isDigit(WCHAR c) { return c >= '0' && c <= '9'; }
bool isQuote(WCHAR c) { return c == '"' || c == '\''; }
bool isOpening(WCHAR c) { return c == '{' || c == '['; }

int hexDigit(WCHAR c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsAscii(WideTextView text, const char* ascii) {
    size_t i = 0;
    for (; ascii[i]; ++i)
        if (i >= text.size() || text[i] != WCHAR(ascii[i])) return false;
    return i == text.size();
}

// Leading whitespace, an optional sign and decimal digits, as the C runtime's
// _wtoi64 reads them; saturates instead of overflowing.
int64_t readInteger(WideTextView text) {
    size_t i = 0;
    while (i < text.size() && text[i] <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; i < text.size() && isDigit(text[i]); ++i) {
        unsigned digit = unsigned(text[i] - '0');
        if (magnitude > (limit - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? int64_t(0 - magnitude) : int64_t(magnitude);
}

enum class NumberShape { none, integer, decimal };

// Numbers: a digit, sign or point first; then digits, one point in all, one
// exponent letter and one more sign. Characters up to 32 are passed over. An
// integer has no point, no exponent and no sign after its first character.
NumberShape numberShape(WideTextView token) {
    WCHAR first = token[0];
    if (!isDigit(first) && first != '+' && first != '-' && first != '.') return NumberShape::none;
    int points = first == '.', exponents = 0, signs = 0;
    for (size_t i = 1; i < token.size(); ++i) {
        WCHAR c = token[i];
        if (c <= ' ' || isDigit(c)) continue;
        if (c == '.') {
            if (++points > 1) return NumberShape::none;
        } else if (c == 'e' || c == 'E') {
            if (++exponents > 1) return NumberShape::none;
        } else if (c == '+' || c == '-') {
            if (++signs > 1) return NumberShape::none;
        } else {
            return NumberShape::none;
        }
    }
    return points + exponents + signs == 0 ? NumberShape::integer : NumberShape::decimal;
}

double readDouble(WideTextView token) {
    // A number token is ASCII; most are short enough for the buffer here.
    char buffer[64];
    std::string longer;
    char* narrow = buffer;
    if (token.size() >= sizeof buffer) {
        longer.resize(token.size());
        narrow = longer.data();
    }
    std::transform(token.begin(), token.end(), narrow, [](WCHAR c) { return char(c); });
    narrow[token.size()] = 0;
    // The quick reader where it takes the whole token; the C runtime's for
    // the rest (a leading plus, a token read only in part, a value out of range).
    double value;
    auto [end, error] = std::from_chars(narrow, narrow + token.size(), value);
    return error == std::errc() && end == narrow + token.size() ? value : std::strtod(narrow, nullptr);
}

JsonNode** emptyBuckets(Arena& arena, size_t count) {
    JsonNode** buckets = arena.allocateArray<JsonNode*>(count);
    std::fill_n(buckets, count, nullptr);
    return buckets;
}

}  // namespace

// Element list

void ElementList::grow(Arena& arena) {
    size_t grown = capacity_ == 0 ? firstCapacity : 2 * capacity_ + 1;
    JsonNode** items = arena.allocateArray<JsonNode*>(grown);
    std::copy(items_, items_ + count_, items);
    items_ = items;  // the old list stays in the arena until the document goes
    capacity_ = grown;
}

// Member table

MemberTable::MemberTable(Arena& arena)
    : buckets_(emptyBuckets(arena, firstBuckets)),
      bucketCount_(firstBuckets),
      threshold_(size_t(float(firstBuckets) * loadFactor)) {}

uint32_t MemberTable::hashOf(WideTextView key) {
    // Σ byte[j] × 31^j over the UTF-16 bytes, low byte first: a unit k adds
    // (low + 31 × high) × 961^k. From the last unit, four at a time, which
    // keeps the chain of multiplications short.
    auto unit = [key](size_t k) { return uint32_t(key[k] & 0xFF) + 31 * uint32_t(key[k] >> 8); };
    constexpr uint32_t p1 = 961, p2 = p1 * p1, p3 = p2 * p1, p4 = p2 * p2;
    uint32_t hash = 0;
    size_t i = key.size();
    for (; i >= 4; i -= 4) hash = hash * p4 + unit(i - 1) * p3 + unit(i - 2) * p2 + unit(i - 3) * p1 + unit(i - 4);
    for (; i > 0; --i) hash = hash * p1 + unit(i - 1);
    return hash;
}

const JsonNode* MemberTable::find(WideTextView key) const {
    uint32_t hash = hashOf(key);
    for (const JsonNode* node = bucketOf(hash); node; node = node->next_)
        if (node->keyHash_ == hash && node->key() == key) return node;
    return nullptr;
}

void MemberTable::grow(Arena& arena) {
    JsonNode** old = buckets_;
    uint32_t oldCount = bucketCount_;
    if (oldCount > (UINT32_MAX - 1) / 2) throw std::bad_alloc();
    buckets_ = emptyBuckets(arena, 2 * size_t(oldCount) + 1);
    bucketCount_ = 2 * oldCount + 1;
    threshold_ = size_t(float(bucketCount_) * loadFactor);
    for (size_t b = 0; b < oldCount; ++b)
        for (JsonNode* node = old[b]; node;) {
            JsonNode* next = node->next_;
            JsonNode*& head = bucketOf(node->keyHash_);
            node->next_ = head;
            head = node;
            node = next;
        }
}

void MemberTable::insert(Arena& arena, WideTextView key, JsonNode* node) {
    uint32_t hash = hashOf(key);
    JsonNode** head = &bucketOf(hash);
    for (JsonNode** link = head; *link; link = &(*link)->next_) {
        JsonNode* old = *link;
        if (old->keyHash_ != hash || old->key() != key) continue;
        // The new node takes the old one's key, chain link and position; the
        // old one stays behind in the arena, in no container.
        *link = node;
        node->key_ = old->key_;
        node->keyLength_ = old->keyLength_;
        node->keyHash_ = hash;
        node->next_ = old->next_;
        node->position_ = old->position_;
        order_.replace(old->position_, node);
        return;
    }
    if (count_ >= threshold_) {
        grow(arena);
        head = &bucketOf(hash);
    }
    order_.append(arena, node);
    node->key_ = key.data();
    node->keyLength_ = uint32_t(key.size());
    node->keyHash_ = hash;
    node->position_ = order_.count() - 1;
    node->next_ = *head;
    *head = node;
    ++count_;
}

// Node

size_t JsonNode::count() const {
    if (const ElementList* list = elements()) return list->count();
    if (const MemberTable* table = members()) return table->count();
    return 0;
}

const JsonNode* JsonNode::child(int64_t index) const {
    const ElementList* list = elements();
    if (const MemberTable* table = members()) list = &table->order();
    if (!list || index < 0 || uint64_t(index) >= list->count()) return nullptr;
    return list->at(size_t(index));
}

const JsonNode* JsonNode::member(WideTextView name) const {
    const MemberTable* table = members();
    return table ? table->find(name) : nullptr;
}

// Parser: one pass over the UTF-16 text with a stack of open containers.
// Strings, names and tokens are views into the text, but strings and names
// with escapes, which are resolved into the arena.

class JsonParser {
public:
    JsonParser(Arena& arena, JsonNode& root, WideTextView text, bool unescapeU)
        : arena_(arena), root_(root), text_(text), unescapeU_(unescapeU) {}

    // A JsonError; out of memory too.
    int run();
    // Where scanning stopped.
    size_t position() const { return at_; }

private:
    enum State { nameExpected = 1, valueExpected = 2, valueDone = 3 };
    struct OpenContainer {
        JsonNode* node;
        State state;
        WideTextView name;  // the member name read, until its value comes
    };

    int scan();
    bool atEnd() const { return at_ >= text_.size(); }
    void skipWhitespace() {
        while (!atEnd() && isWhitespace(text_[at_])) ++at_;
    }
    size_t escapeLength(size_t at) const { return at + 1 < text_.size() && text_[at + 1] == 'u' ? 6 : 2; }
    // The closing quote of the quote at `start`, and whether a backslash came before it.
    bool findClosingQuote(size_t start, size_t& end, bool& escaped) const;
    size_t trimmedEnd(size_t start, size_t end) const {
        while (end > start && isWhitespace(text_[end - 1])) --end;
        return end;
    }

    int readInObject(OpenContainer& top);
    int readInArray(OpenContainer& top);
    int readRootScalar();
    int readQuotedName(OpenContainer& top);
    int readUnquotedName(OpenContainer& top);
    int readValue(OpenContainer& top, WCHAR closer);
    int fillScalar(JsonNode& node, WideTextView token, bool escaped, bool atRoot);
    WideTextView unescape(WideTextView content);
    int stopAt(size_t at, int code) {
        at_ = at;
        return code;
    }
    JsonNode* newNode() { return new (arena_.allocate(sizeof(JsonNode), alignof(JsonNode))) JsonNode(JsonKind::Null); }
    void becomeContainer(JsonNode& node, JsonKind kind);
    int open(JsonKind kind);
    void attach(OpenContainer& top, JsonNode* child);
    int close();

    Arena& arena_;
    JsonNode& root_;
    WideTextView text_;
    bool unescapeU_;
    size_t at_ = 0;
    std::vector<OpenContainer> stack_;
};

int JsonParser::run() {
    try {
        return scan();
    } catch (const std::bad_alloc&) {
        return jsonOutOfMemory;
    }
}

int JsonParser::scan() {
    stack_.reserve(firstStackRoom);
    bool rootDone = false;
    for (;;) {
        skipWhitespace();
        if (stack_.empty()) {
            if (atEnd()) return rootDone ? jsonOk : jsonEmptyText;
            WCHAR c = text_[at_];
            // Only whitespace may follow the root value.
            if (rootDone) return isOpening(c) ? jsonMalformedObject : jsonMalformedValue;
            rootDone = true;
            if (!isOpening(c)) {
                if (int error = readRootScalar()) return error;
                continue;
            }
            becomeContainer(root_, c == '{' ? JsonKind::Object : JsonKind::Array);
            stack_.push_back({&root_, c == '{' ? nameExpected : valueExpected, {}});
            ++at_;
            continue;
        }
        if (atEnd()) return jsonUnclosed;
        OpenContainer& top = stack_.back();
        int error = top.node->kind_ == JsonKind::Object ? readInObject(top) : readInArray(top);
        if (error) return error;
    }
}

// Steps through the object on top of the stack until it opens or closes a
// container, which changes the top, or fails. Starts at a character that is
// no whitespace.
int JsonParser::readInObject(OpenContainer& top) {
    for (;;) {
        WCHAR c = text_[at_];
        int error = jsonOk;
        switch (top.state) {
            case nameExpected:
                if (c == '}') return close();  // also right after a comma
                if (c == ':' || c == ',' || isOpening(c)) return jsonMalformedObject;
                error = isQuote(c) ? readQuotedName(top) : readUnquotedName(top);
                break;
            case valueExpected:
                if (isOpening(c)) return open(c == '{' ? JsonKind::Object : JsonKind::Array);
                if (c == ',' || c == '}') return jsonMalformedValue;  // a name without a value
                error = readValue(top, '}');
                break;
            case valueDone:
                if (c == '}') return close();
                if (c != ',') return isOpening(c) ? jsonMalformedObject : jsonMalformedValue;
                top.state = nameExpected;
                ++at_;
                break;
        }
        if (error) return error;
        skipWhitespace();
        if (atEnd()) return jsonUnclosed;
    }
}

// The same for the array on top of the stack.
int JsonParser::readInArray(OpenContainer& top) {
    for (;;) {
        WCHAR c = text_[at_];
        if (c == ']') return close();  // also right after a comma
        if (top.state == valueDone) {
            if (c != ',') return isOpening(c) ? jsonMalformedObject : jsonMalformedValue;
            top.state = valueExpected;
            ++at_;
        } else if (isOpening(c)) {
            return open(c == '{' ? JsonKind::Object : JsonKind::Array);
        } else if (int error = readValue(top, ']')) {
            return error;
        }
        skipWhitespace();
        if (atEnd()) return jsonUnclosed;
    }
}

bool JsonParser::findClosingQuote(size_t start, size_t& end, bool& escaped) const {
    const WCHAR quote = text_[start];
    escaped = false;
    for (size_t i = start + 1; i < text_.size();) {
        WCHAR c = text_[i];
        if (c == '\\') {
            escaped = true;
            i += escapeLength(i);
        } else if (c == quote) {
            end = i;
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

int JsonParser::readRootScalar() {
    size_t start = at_, end = trimmedEnd(start, text_.size());
    bool escaped = false;
    if (isQuote(text_[start])) {
        size_t quote;
        if (!findClosingQuote(start, quote, escaped)) return stopAt(text_.size(), jsonMalformedValue);
        if (quote + 1 != end) return stopAt(quote + 1, jsonMalformedValue);
    }
    if (int error = fillScalar(root_, text_.substr(start, end - start), escaped, true)) return error;
    at_ = text_.size();
    return jsonOk;
}

int JsonParser::readQuotedName(OpenContainer& top) {
    size_t start = at_, end;
    bool escaped;
    if (!findClosingQuote(start, end, escaped)) return stopAt(text_.size(), jsonMalformedValue);
    if (end == start + 1) return jsonMalformedObject;  // an empty name
    at_ = end + 1;
    skipWhitespace();
    if (atEnd()) return jsonUnclosed;
    WCHAR c = text_[at_];
    if (c == ',' || c == '}') return jsonMalformedValue;  // a name without a value
    if (c != ':') return jsonMalformedObject;
    WideTextView name = text_.substr(start + 1, end - start - 1);
    top.name = escaped ? unescape(name) : name;
    top.state = valueExpected;
    ++at_;
    return jsonOk;
}

int JsonParser::readUnquotedName(OpenContainer& top) {
    size_t start = at_, end = at_;
    while (end < text_.size()) {
        WCHAR c = text_[end];
        if (c == ':' || c == ',' || c == '}' || isQuote(c) || isOpening(c)) break;
        ++end;
    }
    at_ = end;
    if (atEnd()) return jsonUnclosed;
    WCHAR c = text_[end];
    if (c == ',' || c == '}') return jsonMalformedValue;  // a name without a value
    if (c != ':') return jsonMalformedObject;             // a quote or an opening inside the name
    top.name = text_.substr(start, trimmedEnd(start, end) - start);
    top.state = valueExpected;
    ++at_;
    return jsonOk;
}

int JsonParser::readValue(OpenContainer& top, WCHAR closer) {
    size_t start = at_, end;
    bool escaped = false;
    if (isQuote(text_[start])) {
        size_t quote;
        if (!findClosingQuote(start, quote, escaped)) return stopAt(text_.size(), jsonMalformedValue);
        end = quote + 1;
        at_ = end;
        skipWhitespace();
        if (!atEnd() && text_[at_] != ',' && text_[at_] != closer) return jsonMalformedValue;
    } else {
        size_t i = start;
        while (i < text_.size() && text_[i] != ',' && text_[i] != closer) {
            if (isOpening(text_[i])) return stopAt(i, jsonMalformedValue);  // opened inside a value
            i += text_[i] == '\\' ? escapeLength(i) : 1;
        }
        if (i >= text_.size()) return stopAt(text_.size(), jsonUnclosed);
        at_ = i;
        end = trimmedEnd(start, i);
    }
    JsonNode* node = newNode();
    if (int error = fillScalar(*node, text_.substr(start, end - start), escaped, false)) return stopAt(start, error);
    attach(top, node);
    top.state = valueDone;
    return jsonOk;
}

int JsonParser::fillScalar(JsonNode& node, WideTextView token, bool escaped, bool atRoot) {
    if (token.empty()) return jsonMalformedValue;
    if (isQuote(token[0])) {
        WideTextView content = token.substr(1, token.size() - 2);
        node.setText(escaped ? unescape(content) : content);
        node.kind_ = JsonKind::String;
        return jsonOk;
    }
    if (equalsAscii(token, "null")) {
        node.kind_ = JsonKind::Null;
    } else if (equalsAscii(token, "true") || equalsAscii(token, "false")) {
        node.kind_ = JsonKind::Boolean;
        node.value_.boolean = token[0] == 't';
    } else {
        NumberShape shape = numberShape(token);
        if (shape == NumberShape::none) return jsonMalformedValue;
        if (shape == NumberShape::decimal) {
            node.kind_ = JsonKind::Number;
            node.value_.number = readDouble(token);
        } else if (atRoot) {
            node.kind_ = JsonKind::Integer;
            node.value_.integer = readInteger(token);
        } else {
            node.kind_ = JsonKind::Number;  // numbers inside containers are all doubles
            node.value_.number = double(readInteger(token));
        }
    }
    node.setText(token);
    return jsonOk;
}

WideTextView JsonParser::unescape(WideTextView content) {
    // No escape makes the text longer: a u escape left as it is keeps its six characters.
    WCHAR* out = static_cast<WCHAR*>(arena_.allocate(content.size() * sizeof(WCHAR), alignof(WCHAR)));
    size_t length = 0;
    for (size_t i = 0; i < content.size(); ++i) {
        WCHAR c = content[i];
        if (c != '\\' || i + 1 == content.size()) {
            out[length++] = c;
            continue;
        }
        WCHAR next = content[i + 1];
        switch (next) {
            case '\\':
            case '/':
            case '"': out[length++] = next; break;
            case 'b': out[length++] = WCHAR(8); break;
            case 't': out[length++] = WCHAR(9); break;
            case 'n': out[length++] = WCHAR(10); break;
            case 'r': out[length++] = WCHAR(13); break;
            case 'f': out[length++] = WCHAR(12); break;
            case 'u': {
                int value = 0;
                bool hex = unescapeU_ && i + 6 <= content.size();
                for (size_t j = i + 2; hex && j < i + 6; ++j) {
                    int digit = hexDigit(content[j]);
                    hex = digit >= 0;
                    value = value * 16 + digit;
                }
                if (hex) {
                    out[length++] = WCHAR(value);
                } else {  // the six characters stay, as far as there are six
                    WideTextView kept = content.substr(i, 6);
                    std::copy(kept.begin(), kept.end(), out + length);
                    length += kept.size();
                }
                i += 4;
                break;
            }
            default: out[length++] = c; continue;  // both characters stay
        }
        ++i;
    }
    return WideTextView(out, length);
}

void JsonParser::becomeContainer(JsonNode& node, JsonKind kind) {
    if (kind == JsonKind::Array)
        node.value_.elements = arena_.make<ElementList>();
    else
        node.value_.members = arena_.make<MemberTable>(arena_);
    node.kind_ = kind;
}

int JsonParser::open(JsonKind kind) {
    JsonNode* container = newNode();
    becomeContainer(*container, kind);
    attach(stack_.back(), container);
    if (stack_.size() == stack_.capacity()) stack_.reserve(2 * stack_.capacity());
    OpenContainer& opened = stack_.emplace_back();
    opened.node = container;
    opened.state = kind == JsonKind::Object ? nameExpected : valueExpected;
    ++at_;
    return jsonOk;
}

void JsonParser::attach(OpenContainer& top, JsonNode* child) {
    JsonNode* parent = top.node;
    if (parent->kind_ == JsonKind::Array) {
        parent->value_.elements->append(arena_, child);
        child->position_ = parent->value_.elements->count() - 1;
    } else {
        parent->value_.members->insert(arena_, top.name, child);  // a duplicate name keeps its place
    }
    child->parent_ = parent;
}

int JsonParser::close() {
    stack_.pop_back();
    if (!stack_.empty()) stack_.back().state = valueDone;
    ++at_;
    return jsonOk;
}

// Document

bool JsonDocument::parse(std::string_view text, bool unescapeU, int* errorCode, int* errorPosition) {
    int code;
    size_t position = 0;
    try {
        // The old tree goes; the root stays, and keeps its kind until the text gives it another.
        arena_.clear();
        WideText().swap(text_);
        if (!root_) root_.reset(new JsonNode(JsonKind::Object));
        root_->empty();
        if (text.size() > size_t(INT_MAX)) {
            code = jsonOutOfMemory;  // more than the code-page conversion takes
        } else {
            text_ = wideFromCodePage(gbkCodePage, text);
            JsonParser parser(arena_, *root_, text_, unescapeU);
            code = parser.run();
            position = parser.position();
        }
    } catch (const std::bad_alloc&) {
        code = jsonOutOfMemory;
    }
    if (code != jsonOk) {
        if (root_) root_->empty();
        arena_.clear();
        WideText().swap(text_);
    }
    if (errorCode) *errorCode = code;
    if (errorPosition) *errorPosition = int(std::min(position, size_t(INT_MAX)));
    return code == jsonOk;
}

const JsonNode* JsonDocument::nodeAt(std::string_view path) const {
    const JsonNode* node = root_.get();
    if (!node) return nullptr;
    WideText steps = wideFromCodePage(gbkCodePage, path);
    size_t i = 0, n = steps.size();
    // A path begins with a name or an index step; a dot always starts a name.
    bool nameNext = n > 0 && steps[0] != '[';
    while (node && (i < n || nameNext)) {
        if (nameNext) {
            WideText name;
            for (; i < n && steps[i] != '.' && steps[i] != '['; ++i) {
                WCHAR next = i + 1 < n ? steps[i + 1] : 0;
                if (steps[i] == '\\' && (next == '.' || next == '[' || next == ']' || next == '\\')) ++i;
                name += steps[i];
            }
            node = node->member(name);
        } else {
            if (steps[i] != '[') return nullptr;
            size_t close = steps.find(WCHAR(']'), i + 1);
            if (close == WideText::npos) return nullptr;
            node = node->child(readInteger(WideTextView(steps).substr(i + 1, close - i - 1)));
            i = close + 1;
        }
        nameNext = i < n && steps[i] == '.';
        if (nameNext) ++i;
    }
    return node;
}

int JsonDocument::countAt(std::string_view path) const {
    const JsonNode* node = nodeAt(path);
    return node ? int(std::min(node->count(), size_t(INT_MAX))) : 0;
}

std::string JsonDocument::textAt(std::string_view path) const {
    const JsonNode* node = nodeAt(path);
    return node ? codePageFromWide(gbkCodePage, node->string()) : std::string();
}
