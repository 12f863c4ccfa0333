// Background-info strings read as drawing; the reading is written down in
// background_info.h.
#include "background_info.h"

#include "layout.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace trvsim::xc {

namespace {

constexpr int anchorLeft = 1, anchorTop = 2, anchorRight = 4, anchorBottom = 8, centreVertically = 32;

std::string narrow(const WString& text) { return gbkToUtf8(utf16ToGbk(text)); }

// A cursor over the string; every failure says where and what was expected.
class Reader {
public:
    explicit Reader(const WString& text) : text_(text) {}

    bool at(char c) const { return position_ < text_.size() && text_[position_] == WCHAR(c); }
    bool done() const { return position_ >= text_.size(); }
    bool take(char c) {
        if (!at(c)) return false;
        ++position_;
        return true;
    }
    bool expect(char c, std::string& error) {
        if (take(c)) return true;
        error = "malformed background info: '" + std::string(1, c) + "' expected at " + std::to_string(position_);
        return false;
    }
    // A signed decimal number that fits 32 bits.
    bool number(long long& value, std::string& error) {
        size_t start = position_;
        bool negative = take('-');
        long long v = 0;
        size_t digits = 0;
        while (position_ < text_.size() && text_[position_] >= u'0' && text_[position_] <= u'9' && digits < 11) {
            v = v * 10 + (text_[position_++] - u'0');
            ++digits;
        }
        if (negative) v = -v;
        if (digits == 0 || digits > 10 || v < -2147483648LL || v > 4294967295LL) {
            error = "malformed background info: a number expected at " + std::to_string(start);
            return false;
        }
        value = v;
        return true;
    }
    // "@NAME" up to the closing parenthesis.
    bool name(WString& value, std::string& error) {
        size_t start = position_;
        if (!take('@')) {
            error = "malformed background info: '@' and a name expected at " + std::to_string(start);
            return false;
        }
        size_t end = text_.find(u')', position_);
        if (end == WString::npos || end == position_) {
            error = "malformed background info: a name expected at " + std::to_string(position_);
            return false;
        }
        value = text_.substr(position_, end - position_);
        position_ = end;
        return true;
    }
    // Text up to (not including) the character.
    WString until(char c) {
        size_t end = std::min(text_.find(WCHAR(c), position_), text_.size());
        WString part = text_.substr(position_, end - position_);
        position_ = end;
        return part;
    }

private:
    const WString& text_;
    size_t position_ = 0;
};

// Numbers in parentheses: "(1,2,3)".
bool readNumbers(Reader& r, std::vector<long long>& values, std::string& error) {
    if (!r.expect('(', error)) return false;
    do {
        long long v;
        if (!r.number(v, error)) return false;
        values.push_back(v);
    } while (r.take(','));
    return r.expect(')', error);
}

bool refuse(std::string& error, const std::string& what) {
    error = what;
    return false;
}

const char* kindName(BkItem::Kind kind) { return kind == BkItem::Kind::Shape ? "shape (5)" : "image (3)"; }

// One property CODE(VALUE) of an item.
bool readProperty(Reader& r, BkItem& item, std::string& error, std::vector<int>& seen) {
    long long code;
    if (!r.number(code, error)) return false;
    std::string where = "property " + std::to_string(code) + " of a " + kindName(item.kind);
    bool image = item.kind == BkItem::Kind::Image;
    bool shapeOnly = code != 2 && code != 3 && code != 4;
    if ((image && shapeOnly) || (!image && code == 4)) return refuse(error, "unknown " + where);
    if (std::find(seen.begin(), seen.end(), int(code)) != seen.end()) return refuse(error, where + " given twice");
    seen.push_back(int(code));

    if (code == 4 || code == 15 || code == 25) {
        WString name;
        if (!r.expect('(', error) || !r.name(name, error) || !r.expect(')', error)) return false;
        (code == 4 ? item.image : code == 15 ? item.borderColour.name : item.fillColour.name) = name;
        return true;
    }
    std::vector<long long> values;
    if (!readNumbers(r, values, error)) return false;
    size_t wanted = code == 3 ? 4 : 1;
    if (values.size() != wanted) return refuse(error, where + " takes " + std::to_string(wanted) + " number(s)");
    long long v = values[0];
    auto within = [&](long long low, long long high) {
        return (v >= low && v <= high) || refuse(error, where + " has the value " + std::to_string(v));
    };
    switch (code) {
        case 2: {
            const int known = anchorLeft | anchorTop | anchorRight | anchorBottom | centreVertically;
            bool centred = v & centreVertically, vertical = v & (anchorTop | anchorBottom);
            if (v < 0 || (v & ~known) || !(v & (anchorLeft | anchorRight)) || centred == vertical)
                return refuse(error, "anchors " + std::to_string(v) + " are not read");
            item.anchors = int(v);
            return true;
        }
        case 3:
            for (long long inset : values)
                if (inset < 0 || inset > 100000) return refuse(error, where + " has the value " + std::to_string(inset));
            item.insets = {LONG(values[0]), LONG(values[1]), LONG(values[2]), LONG(values[3])};
            return true;
        case 7: return within(0, 1000) && (item.borderWidth = int(v), true);
        case 10: return within(0, 1) && (item.border = v, true);
        case 20: return within(0, 1) && (item.fill = v, true);
        case 11:
        case 21:
            if (v != 3 && v != 5) return refuse(error, where + " has the colour kind " + std::to_string(v));
            (code == 11 ? item.borderColour : item.fillColour).kind = int(v);
            return true;
        case 12:
        case 22: (code == 12 ? item.borderColour : item.fillColour).value = COLORREF(DWORD(v)); return true;
        case 13:
        case 23: return within(0, 255) && ((code == 13 ? item.borderColour : item.fillColour).alpha = BYTE(v), true);
        case 16:
        case 26: return within(0, 0);
        default: return refuse(error, "unknown " + where);
    }
}

// What an item needs besides its properties: a fill or border needs its colour,
// given the way its kind says.
bool completeItem(const BkItem& item, const std::vector<int>& seen, std::string& error) {
    auto has = [&](int code) { return std::find(seen.begin(), seen.end(), code) != seen.end(); };
    std::string what = std::string("a ") + kindName(item.kind);
    if (!has(2)) return refuse(error, what + " without anchors (2)");
    if (item.kind == BkItem::Kind::Image) return has(4) ? true : refuse(error, what + " without its image (4)");
    struct Part {
        bool on;
        int kindCode, numberCode, nameCode;
        const char* name;
    };
    for (const Part& p : {Part{item.fill, 21, 22, 25, "fill"}, Part{item.border, 11, 12, 15, "border"}}) {
        if (!p.on) continue;
        if (!has(p.kindCode))
            return refuse(error, what + " with a " + p.name + " but no colour kind (" + std::to_string(p.kindCode) + ")");
        const BkColour& colour = p.kindCode == 21 ? item.fillColour : item.borderColour;
        int wanted = colour.kind == 5 ? p.nameCode : p.numberCode;
        if (!has(wanted))
            return refuse(error, what + " with a " + p.name + " of colour kind " + std::to_string(colour.kind) +
                                     " but no colour (" + std::to_string(wanted) + ")");
    }
    if (item.border && !has(7)) return refuse(error, what + " with a border but no width (7)");
    return true;
}

bool readItem(Reader& r, BkItem::Kind kind, BkItem& item, std::string& error) {
    item.kind = kind;
    std::vector<int> seen;
    while (!r.at(';') && !r.done())
        if (!readProperty(r, item, error, seen)) return false;
    return completeItem(item, seen, error);
}

bool readStates(Reader& r, BackgroundInfo& info, std::string& error) {
    while (!r.at(';') && !r.done()) {
        long long key;
        std::vector<long long> items;
        if (!r.number(key, error) || !readNumbers(r, items, error)) return false;
        BkState state{DWORD(key), {}};
        for (long long i : items) {
            if (i < 0 || size_t(i) >= info.items.size())
                return refuse(error, "state " + std::to_string(key) + " lists item " + std::to_string(i) + ", which does not exist");
            state.items.push_back(int(i));
        }
        info.states.push_back(std::move(state));
    }
    return true;
}

}  // namespace

RECT captionBandOf(const Object& object, const RECT& area) {
    int height = 0;
    if (object.type == XC_PANE) {
        if (!static_cast<const Pane&>(object).floatingWindow) height = paneCaptionHeight;
    } else if (object.category == Category::Window) {
        height = static_cast<const WindowObject&>(object).layoutSize.top;
    }
    if (height <= 0) return area;
    return {area.left, area.top, area.right, std::min(area.bottom, area.top + LONG(height))};
}

namespace {

std::string hexColour(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

}  // namespace

bool readBackgroundInfo(const WString& text, BackgroundInfo& info, std::string& error) {
    info = {};
    Reader r(text);
    if (!r.expect('{', error)) return false;
    long long header;
    if (!r.number(header, error) || header != 99 || !r.expect(':', error))
        return refuse(error, "background info without its header {99:");
    WString version = r.until(';');
    if (version != ascii("1.9.9")) return refuse(error, "background info of version " + narrow(version) + " is not read");
    while (r.take(';')) {
        if (r.take('}')) {
            if (!r.done()) return refuse(error, "malformed background info: text after its closing '}'");
            return !info.states.empty() || refuse(error, "background info without its state table (98)");
        }
        if (r.done()) break;
        long long code;
        if (!r.number(code, error) || !r.expect(':', error)) return false;
        if (code == 98) {
            if (!readStates(r, info, error)) return false;
            continue;
        }
        if (code != 5 && code != 3) return refuse(error, "unknown item code " + std::to_string(code));
        BkItem item;
        if (!readItem(r, code == 5 ? BkItem::Kind::Shape : BkItem::Kind::Image, item, error)) return false;
        info.items.push_back(std::move(item));
    }
    return refuse(error, "malformed background info: its closing '}' missing");
}

DWORD stateOf(const Object& object) {
    if (object.category == Category::Window) {
        HWND hwnd = static_cast<const WindowObject&>(object).hwnd;
        return BK_STATE_LEAVE | (hwnd && GetForegroundWindow() == hwnd ? BK_STATE_WINDOW_ACTIVE : BK_STATE_WINDOW_INACTIVE);
    }
    if (object.type == XC_PANE)
        return BK_STATE_LEAVE | BK_STATE_CHECK |
               (toolkit().focusedPane == object.handle ? BK_STATE_PANE_ACTIVE : BK_STATE_PANE_INACTIVE);
    if (object.type == XC_MENUBAR_BUTTON) {
        const Element& button = static_cast<const Element&>(object);
        const MenuBar* bar = elementAs<MenuBar>(button.parent, XC_MENUBAR);
        DWORD pointer = bar && bar->openButton == object.handle      ? BK_STATE_DOWN
                        : bar && bar->pointedButton == object.handle ? BK_STATE_STAY
                                                                     : BK_STATE_LEAVE;
        return pointer | BK_STATE_NO_CHECK;
    }
    if (object.type == XC_BUTTON) {
        const Button& button = static_cast<const Button&>(object);
        return (button.pointed ? BK_STATE_STAY : BK_STATE_LEAVE) | (button.checked ? BK_STATE_CHECK : BK_STATE_NO_CHECK);
    }
    return BK_STATE_LEAVE;
}

const BkState* stateEntry(const BackgroundInfo& info, DWORD state) {
    const BkState* best = nullptr;
    for (const BkState& entry : info.states)
        if ((entry.key & state) == entry.key && (!best || std::popcount(entry.key) > std::popcount(best->key)))
            best = &entry;
    return best;
}

namespace {

// An item's start and end along an axis `length` long: between its insets
// when anchored at both ends; otherwise, from the end it is anchored at, as
// long as the value given for the other end.
std::pair<LONG, LONG> alongAxis(bool atStart, bool atEnd, LONG startValue, LONG endValue, int length) {
    if (atStart && atEnd) return {startValue, length - endValue};
    if (atStart) return {startValue, startValue + endValue};
    return {length - endValue - startValue, length - endValue};
}

}  // namespace

RECT itemRect(const BkItem& item, const RECT& area, const RECT& captionBand) {
    const RECT& in = item.insets;
    int a = item.anchors;
    auto [left, right] = alongAxis(a & anchorLeft, a & anchorRight, in.left, in.right, area.right - area.left);
    auto [top, bottom] = alongAxis(a & anchorTop, a & anchorBottom, in.top, in.bottom, area.bottom - area.top);
    if (a & centreVertically) {
        top = captionBand.top - area.top + (captionBand.bottom - captionBand.top - in.top) / 2;
        bottom = top + in.top;
    }
    return {area.left + left, area.top + top, area.left + right, area.top + bottom};
}

bool resolveColour(const BkColour& colour, COLORREF& rgb, BYTE& alpha, std::string& error) {
    if (colour.kind == 3) {
        rgb = colour.value & 0xFFFFFF;
        alpha = colour.alpha;
        return true;
    }
    auto found = toolkit().colours.find(colour.name);
    if (found == toolkit().colours.end()) return refuse(error, "no resource colour named " + narrow(colour.name));
    rgb = found->second & 0xFFFFFF;
    alpha = BYTE(found->second >> 24);
    return true;
}

bool currentLook(const Object& object, const RECT& area, std::vector<DrawnItem>& items, std::string& error) {
    items.clear();
    if (object.bkInfo.empty()) return true;
    BackgroundInfo info;
    if (!readBackgroundInfo(object.bkInfo, info, error)) return false;
    RECT band = captionBandOf(object, area);
    const BkState* entry = stateEntry(info, stateOf(object));
    if (!entry) return true;
    for (int index : entry->items) {
        const BkItem& item = info.items[size_t(index)];
        DrawnItem drawn;
        drawn.kind = item.kind;
        drawn.rect = itemRect(item, area, band);
        if (item.kind == BkItem::Kind::Image) {
            auto found = toolkit().images.find(item.image);
            if (found == toolkit().images.end()) return refuse(error, "no resource image named " + narrow(item.image));
            drawn.imageFile = found->second;
        }
        drawn.fill = item.fill;
        if (item.fill && !resolveColour(item.fillColour, drawn.fillColour, drawn.fillAlpha, error)) return false;
        drawn.border = item.border && item.borderWidth > 0;
        drawn.borderWidth = item.borderWidth;
        if (drawn.border && !resolveColour(item.borderColour, drawn.borderColour, drawn.borderAlpha, error)) return false;
        items.push_back(std::move(drawn));
    }
    return true;
}

TOOLKIT_API std::string describeLook(HXCGUI handle) {
    const Object* object = objectOf(handle);
    if (!object || object->bkInfo.empty()) return "no look";
    std::vector<DrawnItem> items;
    std::string error;
    RECT area{};
    if (!currentLook(*object, area, items, error)) return "unreadable look: " + error;
    std::string text = "state " + std::to_string(stateOf(*object)) + ":";
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawnItem& item = items[i];
        text += i ? "; " : " ";
        if (item.kind == BkItem::Kind::Image) {
            text += "image " + item.imageFile.substr(item.imageFile.find_last_of("/\\") + 1);
            continue;
        }
        std::string parts;
        if (item.fill) parts = "fill " + hexColour(item.fillColour);
        if (item.border) parts += (parts.empty() ? "" : " ") + std::string("border ") + hexColour(item.borderColour);
        text += parts.empty() ? "empty shape" : parts;
    }
    return items.empty() ? text + " nothing" : text;
}

}  // namespace trvsim::xc
