#include "picture.h"

#include <windows.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <sstream>

#include "testbed_control.h"
#include "toolkit/background_info.h"
#include "toolkit/toolkit_state.h"
#include "web_engine/web_engine_state.h"

namespace trvsim {

using namespace xc;

namespace {

// How the host's own windows inside the frame are shown: plain shapes.
constexpr COLORREF hostWindowFill = RGB(0x1E, 0x1E, 0x1E);
constexpr COLORREF hostWindowOutline = RGB(0x3F, 0x3F, 0x46);
constexpr COLORREF hostWindowTitle = RGB(0x99, 0x99, 0x99);
// The web editor page's colours.
constexpr COLORREF pageBackground = RGB(0x28, 0x2C, 0x34);
constexpr COLORREF pageGutterText = RGB(0x63, 0x6D, 0x83);
constexpr COLORREF pageText = RGB(0xAB, 0xB2, 0xBF);
constexpr COLORREF pageCurrentLine = RGB(0x2C, 0x31, 0x3C);
// Scroll bar thumbs and list selections, which no theme file gives.
constexpr COLORREF thumbColour = RGB(0x68, 0x68, 0x68);
constexpr COLORREF selectedRowColour = RGB(0x09, 0x47, 0x71);
constexpr int defaultScrollBarSize = 10;

// The theme's font names all map to the CJK font of fonts-wqy-microhei, the
// only font this configuration knows, drawn the same way everywhere.
const char* const fontConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same"><family>微软雅黑</family><prefer><family>WenQuanYi Micro Hei</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

// The pango context over our font configuration, made once per process.
PangoContext* textContext(std::string& error) {
    static PangoContext* context = [] {
        FcConfig* config = FcConfigCreate();
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(fontConfiguration), FcTrue) ||
            !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(TRV_CJK_FONT_FILE)) ||
            !FcConfigBuildFonts(config))
            return static_cast<PangoContext*>(nullptr);
        PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
        PangoContext* made = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(made, 96);
        return made;
    }();
    if (!context) error = "the font " TRV_CJK_FONT_FILE " cannot be loaded";
    return context;
}

std::string utf8(const WString& text) { return gbkToUtf8(utf16ToGbk(text)); }

const char* kindName(int type) {
    switch (type) {
        case XC_BUTTON:
        case XC_MENUBAR_BUTTON: return "button";
        case XC_EDIT: return "edit";
        case XC_LISTBOX: return "listbox";
        case XC_LIST: return "list";
        case XC_TREE: return "tree";
        case XC_LISTVIEW: return "listview";
        case XC_COMBOBOX: return "combobox";
        case XC_SCROLLBAR: return "scrollbar";
        default: return "element";
    }
}

// One row of an item template: its height, where its text stands and where
// its image does (an item's image, when the template places one).
// The first text and image of an item template: where they stand, the
// text's identifier and column, the image's name.
struct ItemTemplate {
    int height = 0;
    int textX = 0;
    int textId = 0, textColumn = 0;
    bool image = false;
    POINT imageAt{};
    WString imageName;
};

ItemTemplate readTemplate(const WString& path) {
    ItemTemplate result;
    pugi::xml_document document;
    if (path.empty() || !document.load_file(hostPathOf(utf16ToGbk(path)).c_str())) return result;
    pugi::xml_node item = document.child("template").child("item");
    result.height = item.attribute("height").as_int();
    result.textX = item.child("text").attribute("x").as_int();
    result.textId = item.child("text").attribute("id").as_int();
    result.textColumn = item.child("text").attribute("column").as_int(0);
    if (pugi::xml_node image = item.child("image")) {
        result.image = true;
        result.imageAt = {image.attribute("x").as_int(), image.attribute("y").as_int()};
        result.imageName = gbkToUtf16(utf8ToGbk(image.attribute("name").value()));
    }
    return result;
}

// A list view's group header in its item template: its height and where
// its texts begin, in order.
struct GroupTemplate {
    int height = 24;
    std::vector<int> textX;
};

GroupTemplate readGroupTemplate(const WString& path) {
    GroupTemplate result;
    pugi::xml_document document;
    if (path.empty() || !document.load_file(hostPathOf(utf16ToGbk(path)).c_str())) return result;
    pugi::xml_node group = document.child("template").child("group");
    result.height = group.attribute("height").as_int(result.height);
    for (pugi::xml_node text : group.children("text")) result.textX.push_back(text.attribute("x").as_int());
    return result;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    return lines;
}

enum class Align { Left, Centre, Right };

// The shadow a window casts: the toolkit's (XWnd_SetShadowInfo), or the
// system's drop shadow of a window class with CS_DROPSHADOW (the menus' pop-ups).
struct Shadow {
    int size = 0, depth = 0;
    COLORREF colour = 0;
};

Shadow shadowOf(const WindowObject& w) {
    if (w.shadow.size > 0) return {w.shadow.size, std::clamp(w.shadow.depth, 0, 255), w.shadow.colour & 0xFFFFFF};
    if (GetClassLongA(w.hwnd, GCL_STYLE) & CS_DROPSHADOW) return {4, 200, RGB(0, 0, 0)};
    return {};
}

class Painter {
public:
    Painter(cairo_t* cr, PangoContext* text, POINT origin) : cr_(cr), text_(text), origin_(origin) {
        auto* font = dynamic_cast<Font*>(objectOf(toolkit().defaultFont));
        font_ = pango_font_description_new();
        pango_font_description_set_family(font_, font ? utf8(font->name).c_str() : "sans");
        pango_font_description_set_size(font_, (font && font->size > 0 ? font->size : 9) * PANGO_SCALE);
        if (font && (font->style & 1)) pango_font_description_set_weight(font_, PANGO_WEIGHT_BOLD);
        pango_cairo_update_context(cr_, text_);
    }
    ~Painter() {
        pango_font_description_free(font_);
        for (auto& [path, surface] : images_) cairo_surface_destroy(surface);
    }

    const std::string& error() const { return error_; }

    // A top-level window and what lies in it, as the screen shows it.
    bool window(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        if (WindowObject* w = windowOfNative(hwnd)) {
            toolkitWindow(*w, r);
        } else if (const web::View* page = pageShownIn(hwnd)) {
            editorPage(*page, r);
        } else {
            hostWindow(hwnd, r);
        }
        if (!error_.empty()) return false;
        // Child windows lie above what their parent draws: the last in z-order first.
        std::vector<HWND> children;
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (IsWindowVisible(*child)) {
                cairo_save(cr_);
                clip(r);
                bool good = window(*child);
                cairo_restore(cr_);
                if (!good) return false;
            }
        return true;
    }

    // A window's shadow, below everything: rings around it that fade out
    // with their distance, the nearest a quarter of its depth.
    void shadow(const WindowObject& w) {
        Shadow look = shadowOf(w);
        RECT r;
        GetWindowRect(w.hwnd, &r);
        int size = look.size;
        for (int i = size; i >= 1; --i) {
            colour(look.colour, BYTE(look.depth * (size + 1 - i) / (size + 1) / 4));
            cairo_rectangle(cr_, x(r.left - i), y(r.top - i), r.right - r.left + 2 * i, r.bottom - r.top + 2 * i);
            cairo_rectangle(cr_, x(r.left - i + 1), y(r.top - i + 1), r.right - r.left + 2 * i - 2,
                            r.bottom - r.top + 2 * i - 2);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr_);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        }
    }

private:
    double x(LONG screenX) const { return double(screenX - origin_.x); }
    double y(LONG screenY) const { return double(screenY - origin_.y); }

    void colour(COLORREF c, BYTE alpha = 255) {
        cairo_set_source_rgba(cr_, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, alpha / 255.0);
    }

    void clip(const RECT& screen) {
        cairo_rectangle(cr_, x(screen.left), y(screen.top), screen.right - screen.left, screen.bottom - screen.top);
        cairo_clip(cr_);
    }

    void fill(const RECT& screen, COLORREF c, BYTE alpha = 255) {
        colour(c, alpha);
        cairo_rectangle(cr_, x(screen.left), y(screen.top), screen.right - screen.left, screen.bottom - screen.top);
        cairo_fill(cr_);
    }

    // A frame `width` pixels wide inside the rectangle.
    void outline(const RECT& screen, int width, COLORREF c, BYTE alpha = 255) {
        colour(c, alpha);
        cairo_rectangle(cr_, x(screen.left), y(screen.top), screen.right - screen.left, screen.bottom - screen.top);
        cairo_rectangle(cr_, x(screen.left + width), y(screen.top + width), screen.right - screen.left - 2 * width,
                        screen.bottom - screen.top - 2 * width);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    }

    cairo_surface_t* image(const std::string& file) {
        auto found = images_.find(file);
        if (found != images_.end()) return found->second;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            error_ = "the image " + file + " cannot be loaded";
            return nullptr;
        }
        return images_[file] = surface;
    }

    // An image loaded from a file or, read once, from the bytes it was loaded from.
    cairo_surface_t* image(const Image& loaded) {
        if (!loaded.file.empty()) return image(loaded.file);
        std::string key = "memory " + std::to_string(reinterpret_cast<UINT_PTR>(loaded.handle));
        if (auto found = images_.find(key); found != images_.end()) return found->second;
        struct Reading {
            const std::string& bytes;
            size_t at;
        } reading{loaded.data, 0};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* out, unsigned int length) {
                auto* r = static_cast<Reading*>(closure);
                if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
                std::copy_n(r->bytes.data() + r->at, length, out);
                r->at += length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reading);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            error_ = "an image loaded from memory cannot be read as PNG";
            return nullptr;
        }
        return images_[key] = surface;
    }

    // An image at its own size with its top-left corner at a screen point.
    void imageAt(const std::string& file, LONG left, LONG top) {
        cairo_surface_t* surface = image(file);
        if (!surface) return;
        cairo_set_source_surface(cr_, surface, x(left), y(top));
        cairo_paint(cr_);
    }

    // An image of a background item: repeated along a side where the item is
    // larger, centred and cut where it is smaller.
    void imageIn(const std::string& file, const RECT& item) {
        cairo_surface_t* surface = image(file);
        if (!surface) return;
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        int width = item.right - item.left, height = item.bottom - item.top;
        double left = x(item.left) + (width < w ? (width - w) / 2 : 0);
        double top = y(item.top) + (height < h ? (height - h) / 2 : 0);
        cairo_save(cr_);
        cairo_rectangle(cr_, x(item.left), y(item.top), width, height);
        cairo_clip(cr_);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t matrix;
        cairo_matrix_init_translate(&matrix, -left, -top);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_set_source(cr_, pattern);
        cairo_rectangle(cr_, left, top, width < w ? w : width, height < h ? h : height);
        cairo_fill(cr_);
        cairo_pattern_destroy(pattern);
        cairo_restore(cr_);
    }

    void text(const std::string& content, const RECT& screen, COLORREF c, BYTE alpha, Align align, bool centreVertically,
              bool wrap = false) {
        if (content.empty() || screen.right <= screen.left) return;
        PangoLayout* layout = pango_layout_new(text_);
        pango_layout_set_font_description(layout, font_);
        pango_layout_set_text(layout, content.c_str(), -1);
        int width = screen.right - screen.left;
        if (wrap) {
            pango_layout_set_width(layout, width * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        int textWidth, textHeight;
        pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
        double left = x(screen.left);
        if (align == Align::Centre) left += (width - textWidth) / 2;
        if (align == Align::Right) left += width - textWidth;
        double top = y(screen.top) + (centreVertically ? (screen.bottom - screen.top - textHeight) / 2 : 0);
        cairo_save(cr_);
        clip(screen);
        colour(c, alpha);
        cairo_move_to(cr_, left, top);
        pango_cairo_show_layout(cr_, layout);
        cairo_restore(cr_);
        g_object_unref(layout);
    }

    int lineHeight() {
        PangoLayout* layout = pango_layout_new(text_);
        pango_layout_set_font_description(layout, font_);
        pango_layout_set_text(layout, "Ag", -1);
        int width, height;
        pango_layout_get_pixel_size(layout, &width, &height);
        g_object_unref(layout);
        return height;
    }

    const KindStyle& styleOf(const char* kind) { return toolkit().kindStyles[kind]; }

    // The text colour of an element: its own, or the style sheet's while it
    // has none (the stand-in keeps 0 until one is set).
    COLORREF textColourOf(const Element& e) {
        if (e.textColour & 0xFFFFFF) return e.textColour & 0xFFFFFF;
        const KindStyle& own = styleOf(kindName(e.type));
        if (own.colour) return *own.colour;
        return styleOf("element").colour.value_or(RGB(0xF1, 0xF1, 0xF1));
    }

    // The background: the element's look, or its kind's colour in the style sheet.
    bool background(const Object& object, const RECT& screen, const char* kind, bool transparent) {
        std::vector<DrawnItem> items;
        if (!currentLook(object, screen, items, error_)) {
            error_ = "the look of a " + std::string(kind) + " cannot be drawn: " + error_;
            return false;
        }
        if (object.bkInfo.empty()) {
            const KindStyle& style = styleOf(kind);
            if (style.background && !transparent) fill(screen, *style.background);
            return true;
        }
        for (const DrawnItem& item : items) {
            if (item.kind == BkItem::Kind::Image) {
                imageIn(item.imageFile, item.rect);
                if (!error_.empty()) return false;
                continue;
            }
            if (item.fill) fill(item.rect, item.fillColour, item.fillAlpha);
            if (item.border) outline(item.rect, item.borderWidth, item.borderColour, item.borderAlpha);
        }
        return true;
    }

    void toolkitWindow(WindowObject& w, const RECT& screen) {
        if (!background(w, screen, "window", false)) return;
        for (HELE child : w.children) {
            element(child, screen);
            if (!error_.empty()) return;
        }
        menuPopup(w, screen);
    }

    // What a menu's owner drew for one of its pop-ups, in the pop-up's coordinates.
    void menuPopup(const WindowObject& w, const RECT& screen) {
        for (auto& [handle, object] : toolkit().objects) {
            auto* menu = dynamic_cast<Menu*>(object.get());
            if (!menu) continue;
            for (const Menu::Popup& popup : menu->popups) {
                if (popup.window != w.handle) continue;
                drawn(popup.background, screen);
                int top = 0;
                for (const Menu::Item& item : menu->items) {
                    if (item.parent != (popup.parentItem < 0 ? 0 : popup.parentItem)) continue;
                    if (menu->drawItem)
                        drawn(item.drawn, screen);
                    else if (!(item.flags & XC_MENU_ITEM_FLAG_SEPARATOR))
                        text(utf8(item.text),
                             {screen.left + Menu::leftWidth, screen.top + top, screen.right, screen.top + top + menu->itemHeight},
                             styleOf("element").colour.value_or(RGB(0xF1, 0xF1, 0xF1)), 255, Align::Left, true);
                    top += menu->itemHeight;
                }
            }
        }
    }

    void drawn(const std::vector<Drawn>& things, const RECT& screen) {
        for (const Drawn& d : things) {
            auto at = [&](size_t i) { return POINT{screen.left + d.points[i].x, screen.top + d.points[i].y}; };
            switch (d.kind) {
                case Drawn::Kind::Fill: fill({at(0).x, at(0).y, at(1).x, at(1).y}, d.colour); break;
                case Drawn::Kind::Line:
                    colour(d.colour);
                    cairo_set_line_width(cr_, 1);
                    cairo_move_to(cr_, x(at(0).x) + 0.5, y(at(0).y) + 0.5);
                    cairo_line_to(cr_, x(at(1).x) + 0.5, y(at(1).y) + 0.5);
                    cairo_stroke(cr_);
                    break;
                case Drawn::Kind::Polygon:
                    colour(d.colour);
                    for (size_t i = 0; i < d.points.size(); ++i)
                        (i ? cairo_line_to : cairo_move_to)(cr_, x(at(i).x), y(at(i).y));
                    cairo_close_path(cr_);
                    cairo_fill(cr_);
                    break;
                case Drawn::Kind::Image:
                    if (auto* i = dynamic_cast<Image*>(objectOf(d.image))) imageAt(i->file, at(0).x, at(0).y);
                    break;
                case Drawn::Kind::Text:
                    text(utf8(d.text), {at(0).x, at(0).y, at(1).x, at(1).y}, d.colour, 255,
                         d.align & XC_TEXT_ALIGN_RIGHT ? Align::Right : Align::Left, d.align & XC_TEXT_ALIGN_VCENTER);
                    break;
            }
        }
    }

    // A pane shows while it is shown and in front of its group.
    static bool paneShows(const Pane& pane) {
        if (!pane.shown) return false;
        PaneGroup* group = groupOf(pane.handle);
        return !group || group->front == pane.handle;
    }

    void element(HELE handle, const RECT& windowScreen) {
        Element* e = elementOf(handle);
        if (!e || !e->visible) return;
        if (e->type == XC_PANE && !paneShows(*static_cast<Pane*>(e))) return;
        RECT r;
        XEle_GetWndClientRect(handle, &r);
        RECT screen{windowScreen.left + r.left, windowScreen.top + r.top, windowScreen.left + r.right,
                    windowScreen.top + r.bottom};
        if (screen.right <= screen.left || screen.bottom <= screen.top) return;
        cairo_save(cr_);
        clip(screen);
        if (background(*e, screen, kindName(e->type), e->backgroundTransparent)) content(*e, screen);
        if (error_.empty())
            for (HELE child : std::vector<HELE>(e->children)) {
                element(child, windowScreen);
                if (!error_.empty()) break;
            }
        cairo_restore(cr_);
    }

    void content(Element& e, const RECT& screen) {
        switch (e.type) {
            case XC_BUTTON:
            case XC_MENUBAR_BUTTON: button(static_cast<Button&>(e), screen); break;
            case XC_SHAPE_TEXT:
                text(utf8(e.text), padded(e, screen), textColourOf(e), e.textAlpha, Align::Left, true);
                break;
            case XC_SHAPE_PICTURE:
                // At its own size from the shape's corner, cut at the shape's edges.
                if (auto* loaded = dynamic_cast<Image*>(objectOf(static_cast<ShapePicture&>(e).image)))
                    if (cairo_surface_t* surface = image(*loaded)) {
                        cairo_set_source_surface(cr_, surface, x(screen.left), y(screen.top));
                        cairo_paint(cr_);
                    }
                break;
            case XC_COMBOBOX: {
                auto& combo = static_cast<ComboBox&>(e);
                RECT inner = screen;
                inner.left += readTemplate(combo.itemTemplate).textX;
                text(utf8(combo.text), inner, textColourOf(e), e.textAlpha, Align::Left, true);
                break;
            }
            case XC_PANE: pane(static_cast<Pane&>(e), screen); break;
            case XC_EDIT: edit(static_cast<Edit&>(e), screen); break;
            case XC_LISTBOX: listBox(static_cast<ListBox&>(e), screen); break;
            case XC_LIST: list(static_cast<List&>(e), screen); break;
            case XC_TREE: tree(static_cast<Tree&>(e), screen); break;
            case XC_LISTVIEW: listView(static_cast<ListView&>(e), screen); break;
            case XC_SCROLLBAR: scrollBar(static_cast<ScrollBar&>(e), screen); break;
            default:
                if (!e.text.empty()) text(utf8(e.text), padded(e, screen), textColourOf(e), e.textAlpha, Align::Left, true);
        }
    }

    static RECT padded(const Element& e, const RECT& screen) {
        return {screen.left + e.padding.left, screen.top + e.padding.top, screen.right - e.padding.right,
                screen.bottom - e.padding.bottom};
    }

    void button(Button& b, const RECT& screen) {
        HIMAGE icon = !b.enabled && b.disabledIcon ? b.disabledIcon : b.icon;
        auto* image = dynamic_cast<Image*>(objectOf(icon));
        RECT rest = padded(b, screen);
        if (image && image->width > 0) {
            bool alone = b.text.empty();
            LONG left = alone ? rest.left + (rest.right - rest.left - image->width) / 2 : rest.left + 4;
            imageAt(image->file, left, rest.top + (rest.bottom - rest.top - image->height) / 2);
            rest.left = left + image->width + 4;
        }
        if (!b.text.empty())
            text(utf8(b.text), rest, textColourOf(b), b.textAlpha, image ? Align::Left : Align::Centre, true);
    }

    // The caption's text in its caption bar.
    void pane(Pane& p, const RECT& screen) {
        RECT caption = captionBandOf(p, screen);
        caption.left += 6;
        text(utf8(p.text), caption, textColourOf(p), p.textAlpha, Align::Left, true);
    }

    // A vertical scroll bar at the right of a scroll view whose content is
    // taller than the view, or always when it does not show them only then.
    RECT scrollView(const Element& e, const RECT& screen, int contentHeight, int position) {
        int viewHeight = screen.bottom - screen.top;
        if (!e.scrollView.showV || (e.scrollView.autoShow && contentHeight <= viewHeight)) return screen;
        int size = e.scrollView.barSize > 0 ? e.scrollView.barSize : defaultScrollBarSize;
        RECT bar{screen.right - size, screen.top, screen.right, screen.bottom};
        if (const KindStyle& style = styleOf("scrollbar"); style.background) fill(bar, *style.background);
        scrollThumb(bar, true, std::max(contentHeight - viewHeight, 0), position);
        return {screen.left, screen.top, bar.left, screen.bottom};
    }

    void scrollThumb(const RECT& bar, bool vertical, int range, int position) {
        int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
        int thumb = std::max(16, length * length / std::max(length + range, 1));
        int offset = range > 0 ? (length - thumb) * std::clamp(position, 0, range) / range : 0;
        RECT t = vertical ? RECT{bar.left + 2, bar.top + offset, bar.right - 2, bar.top + offset + thumb}
                          : RECT{bar.left + offset, bar.top + 2, bar.left + offset + thumb, bar.bottom - 2};
        fill(t, thumbColour);
    }

    // A toolkit scroll bar: an arrow in each button, the slider where the bar laid it out.
    void scrollBar(const ScrollBar& bar, const RECT& screen) {
        auto onScreen = [&](HELE part) {
            RECT r{};
            if (Element* e = elementOf(part)) r = e->rect;
            return RECT{screen.left + r.left, screen.top + r.top, screen.left + r.right, screen.top + r.bottom};
        };
        arrow(onScreen(bar.up), bar.horizontalFlow ? 'l' : 'u');
        arrow(onScreen(bar.down), bar.horizontalFlow ? 'r' : 'd');
        fill(onScreen(bar.slider), thumbColour);
    }

    // A small filled triangle centred in a rectangle, pointing up, down, left or right.
    void arrow(const RECT& r, char way) {
        if (r.right - r.left < 6 || r.bottom - r.top < 6) return;
        double cx = x(r.left) + (r.right - r.left) / 2.0, cy = y(r.top) + (r.bottom - r.top) / 2.0, h = 3;
        colour(thumbColour);
        switch (way) {
            case 'u': cairo_move_to(cr_, cx - h, cy + h / 2); cairo_line_to(cr_, cx + h, cy + h / 2); cairo_line_to(cr_, cx, cy - h / 2); break;
            case 'd': cairo_move_to(cr_, cx - h, cy - h / 2); cairo_line_to(cr_, cx + h, cy - h / 2); cairo_line_to(cr_, cx, cy + h / 2); break;
            case 'l': cairo_move_to(cr_, cx + h / 2, cy - h); cairo_line_to(cr_, cx + h / 2, cy + h); cairo_line_to(cr_, cx - h / 2, cy); break;
            default: cairo_move_to(cr_, cx - h / 2, cy - h); cairo_line_to(cr_, cx - h / 2, cy + h); cairo_line_to(cr_, cx + h / 2, cy); break;
        }
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }

    void edit(Edit& e, const RECT& screen) {
        std::string content = utf8(e.text);
        int line = lineHeight();
        std::vector<std::string> lines = linesOf(content);
        RECT inner = padded(e, scrollView(e, screen, int(lines.size()) * line, 0));
        inner.left += 4;
        inner.top += 2;
        if (e.autoWrap) {
            text(content, inner, textColourOf(e), e.textAlpha, Align::Left, false, true);
            return;
        }
        for (size_t i = 0; i < lines.size() && inner.top + LONG(i) * line < inner.bottom; ++i)
            text(lines[i], {inner.left, inner.top + LONG(i) * line, inner.right, inner.top + LONG(i + 1) * line},
                 textColourOf(e), e.textAlpha, Align::Left, false);
    }

    int rowHeight(const ItemView& view, const ItemTemplate& t) {
        if (view.itemHeight > 0) return view.itemHeight;
        return t.height > 0 ? t.height : lineHeight() + 4;
    }

    // The list of a combo box's drop-down: each item's image and texts.
    void comboList(const ComboBox& combo, const RECT& screen) {
        ItemTemplate t = readTemplate(combo.itemTemplate);
        int height = t.height > 0 ? t.height : lineHeight() + 4;
        for (size_t i = 0; i < combo.items.size(); ++i) {
            RECT row{screen.left, screen.top + LONG(i) * height, screen.right, screen.top + LONG(i + 1) * height};
            if (row.top >= screen.bottom) break;
            const ComboBox::Item& item = combo.items[i];
            if (auto* image = dynamic_cast<Image*>(objectOf(item.image)); image && t.image)
                imageAt(image->file, row.left + t.imageAt.x, row.top + t.imageAt.y);
            std::string texts;
            for (auto& [column, cell] : item.texts) texts += (texts.empty() ? "" : " ") + utf8(cell);
            text(texts, {row.left + t.textX, row.top, row.right, row.bottom}, textColourOf(combo), combo.textAlpha,
                 Align::Left, true);
        }
    }

    void listBox(ListBox& box, const RECT& screen) {
        if (auto* combo = elementAs<ComboBox>(box.comboBox, XC_COMBOBOX)) {
            comboList(*combo, screen);
            return;
        }
        ItemTemplate t = readTemplate(box.itemTemplate);
        int height = rowHeight(box, t);
        RECT inner = scrollView(box, screen, int(box.items.size()) * height, 0);
        for (size_t i = 0; i < box.items.size(); ++i) {
            RECT row{inner.left, inner.top + LONG(i) * height, inner.right, inner.top + LONG(i + 1) * height};
            if (row.top >= inner.bottom) break;
            if (int(i) == box.selected) fill(row, selectedRowColour);
            const ListBox::Item& item = box.items[i];
            if (t.image) {
                auto named = item.images.find(t.imageName);
                HIMAGE shown = named != item.images.end() ? named->second : item.image;
                if (auto* image = dynamic_cast<Image*>(objectOf(shown)))
                    imageAt(image->file, row.left + t.imageAt.x, row.top + t.imageAt.y);
            }
            const Element* look = shownText(box, int(i), t.textId);
            text(utf8(item.text(t.textColumn)), {row.left + t.textX, row.top, row.right, row.bottom},
                 textColourOf(look ? *look : box), (look ? *look : box).textAlpha, Align::Left, true);
        }
    }

    // The template object with that identifier of a drawn item, or null.
    static const Element* shownText(const ItemView& view, int item, int id) {
        auto found = view.shown.find(item);
        if (found == view.shown.end()) return nullptr;
        for (auto& [objectId, object] : found->second.objects)
            if (objectId == id) return elementOf(object);
        return nullptr;
    }

    // What a row's drawing event drew: its fills, in the row.
    void drawnFills(const std::vector<Drawn>& drawn, const RECT& row) {
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::Kind::Fill && d.points.size() == 2)
                fill({row.left + d.points[0].x, row.top, row.left + d.points[1].x, row.bottom}, d.colour);
    }

    // A tree's shown items from the top, each indented by its depth: the
    // selected row filled, the expand mark of an item with children (the
    // image its expand button's look names for its state, else a triangle),
    // its image and its text in its text object's colour once that is made.
    void tree(Tree& t, const RECT& screen) {
        ItemTemplate look = readTemplate(t.itemTemplate);
        int height = rowHeight(t, look);
        std::vector<std::pair<int, int>> rows;  // item, depth
        std::vector<std::pair<int, int>> pending;
        for (auto it = t.top.rbegin(); it != t.top.rend(); ++it) pending.emplace_back(*it, 0);
        int shownRows = int((screen.bottom - screen.top) / std::max(height, 1)) + 1;
        while (!pending.empty() && int(rows.size()) < shownRows) {
            auto [item, depth] = pending.back();
            pending.pop_back();
            rows.emplace_back(item, depth);
            const Tree::Item& i = t.items.at(item);
            if (i.expanded)
                for (auto it = i.children.rbegin(); it != i.children.rend(); ++it) pending.emplace_back(*it, depth + 1);
        }
        RECT inner = scrollView(t, screen, int(rows.size()) * height, 0);
        for (size_t r = 0; r < rows.size(); ++r) {
            const Tree::Item& item = t.items.at(rows[r].first);
            LONG top = inner.top + LONG(r) * height, left = inner.left + rows[r].second * t.indentation;
            if (rows[r].first == t.selected) fill({inner.left, top, inner.right, top + height}, selectedRowColour);
            if (!item.children.empty()) expandMark(item, {left, top, left + 16, top + height});
            auto* image = dynamic_cast<Image*>(objectOf(item.values.empty() ? nullptr : item.values[0].image));
            if (image && look.image) imageAt(image->file, left + look.imageAt.x, top + look.imageAt.y);
            COLORREF colour = textColourOf(t);
            BYTE alpha = t.textAlpha;
            auto found = item.objects.find(2);
            if (Element* shape = found == item.objects.end() ? nullptr : elementOf(found->second)) {
                colour = shape->textColour;
                alpha = shape->textAlpha;
            }
            if (item.values.size() > 1)
                text(utf8(item.values[1].text), {left + look.textX, top, inner.right, top + height}, colour, alpha,
                     Align::Left, true);
        }
    }

    // A list view's groups from the top: each header with its texts where
    // the template's group places them, then, when the group is expanded,
    // its items side by side in cells of the item size, each with its image
    // and its text (column 1), the selected one filled.
    void listView(ListView& v, const RECT& screen) {
        GroupTemplate group = readGroupTemplate(v.itemTemplate);
        ItemTemplate look = readTemplate(v.itemTemplate);
        SIZE cell{v.itemSize.cx > 0 ? v.itemSize.cx : 120, v.itemSize.cy > 0 ? v.itemSize.cy : 26};
        LONG perRow = std::max<LONG>(1, (screen.right - screen.left) / cell.cx);
        auto rowsOf = [&](const ListView::Group& g) { return g.expanded ? (LONG(g.items.size()) + perRow - 1) / perRow : 0; };
        int total = 0;
        for (const ListView::Group& g : v.groups) total += group.height + int(rowsOf(g) * cell.cy);
        RECT inner = scrollView(v, screen, total, 0);
        LONG top = inner.top;
        for (size_t g = 0; g < v.groups.size() && top < inner.bottom; ++g) {
            const ListView::Group& shown = v.groups[g];
            size_t column = 0;
            for (auto& [index, groupText] : shown.texts) {
                LONG left = inner.left + (column < group.textX.size() ? group.textX[column] : 0);
                text(utf8(groupText), {left, top, inner.right, top + group.height}, textColourOf(v), v.textAlpha,
                     Align::Left, true);
                ++column;
            }
            top += group.height;
            if (!shown.expanded) continue;
            for (size_t i = 0; i < shown.items.size(); ++i) {
                LONG left = inner.left + LONG(i) % perRow * cell.cx, itemTop = top + LONG(i) / perRow * cell.cy;
                RECT place{left, itemTop, left + cell.cx, itemTop + cell.cy};
                if (v.selectedGroup == int(g) && v.selected == int(i)) fill(place, selectedRowColour);
                const ListView::Item& item = shown.items[i];
                if (auto* image = dynamic_cast<Image*>(objectOf(item.image)); image && look.image)
                    imageAt(image->file, left + look.imageAt.x, itemTop + look.imageAt.y);
                auto name = item.texts.find(1);
                if (name != item.texts.end())
                    text(utf8(name->second), {left + look.textX, itemTop, place.right, place.bottom}, textColourOf(v),
                         v.textAlpha, Align::Left, true);
            }
            top += rowsOf(shown) * cell.cy;
        }
    }

    void expandMark(const Tree::Item& item, const RECT& place) {
        auto button = item.objects.find(0);
        Element* b = button == item.objects.end() ? nullptr : elementOf(button->second);
        const char* name = item.expanded ? "CollapseRgn_xWhite.png" : "CollapseRgnWhite.png";
        auto file = toolkit().images.find(ascii(name));
        if (b && b->bkInfo.find(ascii(name)) != WString::npos && file != toolkit().images.end()) {
            imageAt(file->second, place.left, place.top + (place.bottom - place.top - 16) / 2);
            return;
        }
        LONG middle = (place.top + place.bottom) / 2;
        colour(RGB(0x99, 0x99, 0x99));
        if (item.expanded) {
            cairo_move_to(cr_, x(place.left + 4), y(middle - 2));
            cairo_line_to(cr_, x(place.left + 12), y(middle - 2));
            cairo_line_to(cr_, x(place.left + 8), y(middle + 3));
        } else {
            cairo_move_to(cr_, x(place.left + 6), y(middle - 4));
            cairo_line_to(cr_, x(place.left + 11), y(middle));
            cairo_line_to(cr_, x(place.left + 6), y(middle + 4));
        }
        cairo_close_path(cr_);
        cairo_fill(cr_);
    }

    void list(List& l, const RECT& screen) {
        ItemTemplate t = readTemplate(l.itemTemplate);
        int height = rowHeight(l, t);
        int header = l.headerHeight > 0 ? l.headerHeight : height;
        RECT inner = scrollView(l, screen, header + int(l.rows.size()) * height, 0);
        auto cells = [&](LONG top, LONG bottom, auto textOfColumn) {
            LONG left = inner.left;
            for (size_t c = 0; c < l.columns.size(); ++c) {
                RECT cell{left + t.textX, top, left + l.columns[c].width, bottom};
                text(textOfColumn(c), cell, textColourOf(l), l.textAlpha, Align::Left, true);
                left += l.columns[c].width;
            }
        };
        RECT head{inner.left, inner.top, inner.right, inner.top + header};
        fill(head, styleOf("window").background.value_or(RGB(0x1E, 0x1E, 0x1E)));
        for (const std::vector<Drawn>& item : l.headerDrawn) drawnFills(item, head);  // what the header's owner drew
        cells(head.top, head.bottom, [&](size_t c) { return utf8(l.columns[c].text); });
        for (size_t i = 0; i < l.rows.size(); ++i) {
            RECT row{inner.left, head.bottom + LONG(i) * height, inner.right, head.bottom + LONG(i + 1) * height};
            if (row.top >= inner.bottom) break;
            if (int(i) == l.selected) fill(row, selectedRowColour);
            if (auto found = l.shown.find(int(i)); found != l.shown.end()) drawnFills(found->second.drawn, row);
            LONG left = inner.left;
            for (size_t c = 0; c < l.columns.size(); ++c) {
                const Element* look = shownText(l, int(i), int(c) + 1);
                text(utf8(l.rows[i][c]), {left + t.textX, row.top, left + l.columns[c].width, row.bottom},
                     textColourOf(look ? *look : l), (look ? *look : l).textAlpha, Align::Left, true);
                left += l.columns[c].width;
            }
        }
    }

    // The web view embedded in a window, if any.
    static const web::View* pageShownIn(HWND hwnd) {
        for (auto& view : web::webEngine().views)
            if (!view->destroyed && view->window == hwnd) return view.get();
        return nullptr;
    }

    // A web view of the editor page as the page shows itself: its text in
    // numbered lines on the page's dark background, within the editor's
    // height once the plug-in has set it.
    void editorPage(const web::View& page, const RECT& screen) {
        fill(screen, pageBackground);
        RECT editor = screen;
        if (page.editorHeight > 0) editor.bottom = std::min(screen.bottom, screen.top + page.editorHeight);
        constexpr int lineHeight = 19, gutter = 44;
        std::string content = utf8(page.text);
        for (size_t tab; (tab = content.find('\t')) != std::string::npos;) content.replace(tab, 1, "    ");
        std::vector<std::string> lines = linesOf(content);
        if (lines.empty()) lines.emplace_back();
        for (size_t i = 0; i < lines.size(); ++i) {
            int top = editor.top + 4 + int(i) * lineHeight;
            if (top + lineHeight > editor.bottom) break;
            if (i == 0) fill({editor.left + gutter, top, editor.right, top + lineHeight}, pageCurrentLine);
            text(std::to_string(i + 1), {editor.left, top, editor.left + gutter - 10, top + lineHeight}, pageGutterText,
                 255, Align::Right, true);
            text(lines[i], {editor.left + gutter + 6, top, editor.right - 4, top + lineHeight}, pageText, 255,
                 Align::Left, true);
        }
    }

    // A host window: a plain shape with its title. A layered window keyed on
    // a colour (the host's main window, which the plug-in makes see-through)
    // shows only its children.
    void hostWindow(HWND hwnd, const RECT& screen) {
        COLORREF key;
        BYTE alpha;
        DWORD flags;
        if ((GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) && GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags) &&
            (flags & LWA_COLORKEY))
            return;
        fill(screen, hostWindowFill);
        outline(screen, 1, hostWindowOutline);
        char title[1024] = "";
        GetWindowTextA(hwnd, title, sizeof title);
        text(gbkToUtf8(title), {screen.left + 6, screen.top + 2, screen.right - 4, screen.bottom}, hostWindowTitle, 255,
             Align::Left, false);
    }

    cairo_t* cr_;
    PangoContext* text_;
    POINT origin_;
    PangoFontDescription* font_;
    std::map<std::string, cairo_surface_t*> images_;
    std::string error_;
};

// A top-level window of the toolkit, or of the host holding one (the
// picture panel's).
bool holdsToolkitWindow(HWND hwnd) {
    if (windowOfNative(hwnd)) return true;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (windowOfNative(child)) return true;
    return false;
}

BOOL CALLBACK collectShownToolkitWindow(HWND hwnd, LPARAM list) {
    if (IsWindowVisible(hwnd) && holdsToolkitWindow(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// The top-level windows that show the toolkit's, the bottom one first.
std::vector<HWND> shownToolkitWindows() {
    std::vector<HWND> windows;
    EnumWindows(collectShownToolkitWindow, reinterpret_cast<LPARAM>(&windows));
    std::reverse(windows.begin(), windows.end());
    return windows;
}

int shadowSizeOf(HWND hwnd) {
    WindowObject* w = windowOfNative(hwnd);
    return w ? shadowOf(*w).size : 0;
}

}  // namespace

std::uint32_t Picture::at(int screenX, int screenY) const {
    int px = screenX - left, py = screenY - top;
    if (px < 0 || py < 0 || px >= width || py >= height) return 0;
    return pixels[size_t(py) * size_t(width) + size_t(px)];
}

bool drawPicture(Picture& picture, std::string& error) {
    PangoContext* context = textContext(error);
    if (!context) return false;
    std::vector<HWND> windows = shownToolkitWindows();
    if (windows.empty()) {
        error = "no toolkit window shows";
        return false;
    }
    RECT bounds{};
    for (size_t i = 0; i < windows.size(); ++i) {
        RECT r;
        GetWindowRect(windows[i], &r);
        int margin = shadowSizeOf(windows[i]);
        RECT outer{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
        bounds = i == 0 ? outer
                        : RECT{std::min(bounds.left, outer.left), std::min(bounds.top, outer.top),
                               std::max(bounds.right, outer.right), std::max(bounds.bottom, outer.bottom)};
    }
    int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    bool good;
    {
        Painter painter(cr, context, {bounds.left, bounds.top});
        good = std::all_of(windows.begin(), windows.end(), [&](HWND hwnd) {
            if (WindowObject* w = windowOfNative(hwnd)) painter.shadow(*w);
            return painter.window(hwnd);
        });
        if (!good) error = painter.error();
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (good) {
        picture.left = bounds.left;
        picture.top = bounds.top;
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(size_t(width) * size_t(height));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < height; ++row)
            std::copy_n(reinterpret_cast<const std::uint32_t*>(data + size_t(row) * size_t(stride)), width,
                        picture.pixels.begin() + std::ptrdiff_t(row) * width);
    }
    cairo_surface_destroy(surface);
    return good;
}

bool writePng(const Picture& picture, const std::string& path, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    cairo_surface_flush(surface);
    for (int row = 0; row < picture.height; ++row)
        std::copy_n(picture.pixels.begin() + std::ptrdiff_t(row) * picture.width, picture.width,
                    reinterpret_cast<std::uint32_t*>(data + size_t(row) * size_t(stride)));
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}

bool writePicture(const std::string& path, std::string& error) {
    Picture picture;
    return drawPicture(picture, error) && writePng(picture, path, error);
}

}  // namespace trvsim
