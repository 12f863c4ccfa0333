// Trees of the toolkit stand-in. Their items live in the adapter: a tree
// without its adapter takes no items. An item's values are addressed by the
// columns of the item template, which are its named elements in the file's
// order: the template must be given before values are set. A refresh makes
// the template objects of the rows in sight that lack them (event 122 for
// each): the shown items from the top, as many as the tree's height holds
// (the stand-in does not scroll); objects stay with their item once made.
#include <algorithm>

#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

Tree* treeOf(HELE handle) { return elementAs<Tree>(handle, XC_TREE); }

Tree::Item* itemOf(Tree* tree, int item) {
    if (!tree) return nullptr;
    auto found = tree->items.find(item);
    return found == tree->items.end() ? nullptr : &found->second;
}

const std::pair<const char*, int> templateObjectTypes[] = {
    {"button", XC_BUTTON}, {"image", XC_SHAPE_PICTURE}, {"text", XC_SHAPE_TEXT}};

void readTemplate(const pugi::xml_node& node, Tree& tree) {
    for (pugi::xml_node child : node.children()) {
        if (pugi::xml_attribute name = child.attribute("name")) tree.columns.push_back(gbkToUtf16(utf8ToGbk(name.value())));
        if (pugi::xml_attribute id = child.attribute("id"))
            for (auto [tag, type] : templateObjectTypes)
                if (std::string(child.name()) == tag) tree.templateObjects.emplace_back(id.as_int(), type);
        readTemplate(child, tree);
    }
}

void dropObjects(Tree::Item& item) {
    for (auto [id, object] : item.objects) toolkit().objects.erase(reinterpret_cast<UINT_PTR>(object));
    item.objects.clear();
}

// Removes an item and everything below it; the selection goes with it.
void eraseItem(Tree& tree, int item) {
    for (int child : std::vector<int>(tree.items.at(item).children)) eraseItem(tree, child);
    if (tree.selected == item) tree.selected = -1;
    dropObjects(tree.items.at(item));
    tree.items.erase(item);
}

void eraseAll(Tree& tree) {
    for (auto& [id, item] : tree.items) dropObjects(item);
    tree.items.clear();
    tree.top.clear();
    tree.selected = -1;
}

// Makes an item's template objects, then tells the tree's handlers.
void makeObjects(HELE handle, Tree& tree, int item) {
    for (auto [id, type] : tree.templateObjects) {
        Element* made = type == XC_BUTTON ? makeElement<Button>(type, 0, 0, 0, 0, nullptr)
                                          : makeElement<Element>(type, 0, 0, 0, 0, nullptr);
        tree.items.at(item).objects[id] = made->handle;
    }
    raiseEvent(handle, XE_TREE_TEMPLATE_MADE, nullptr, item);
}

// Where the pointer rests on an item: inside its row, on the screen.
POINT pointOnItem(HELE handle, const Tree& tree, int item) {
    std::vector<int> shown = tree.shownItems();
    int row = int(std::find(shown.begin(), shown.end(), item) - shown.begin());
    int height = tree.itemHeight > 0 ? tree.itemHeight : 20;
    RECT rect{20, row * height + height / 2, 0, 0};
    XEle_RectClientToWndClient(handle, &rect);
    POINT point{rect.left, rect.top};
    ClientToScreen(XWnd_GetHWND(windowOfElement(handle)), &point);
    return point;
}

// The value at a column, made when the column exists; nullptr otherwise.
Tree::Value* valueAt(Tree* tree, int item, int column) {
    Tree::Item* i = itemOf(tree, item);
    if (!i || column < 0 || size_t(column) >= tree->columns.size()) return nullptr;
    return &i->values[size_t(column)];
}

}  // namespace

TOOLKIT_API bool userSelectTreeItem(HELE tree, int item) {
    Tree* t = treeOf(tree);
    if (!t || !t->enabled || !itemOf(t, item)) return false;
    if (t->selected == item) return true;
    t->selected = item;
    raiseEvent(tree, XE_TREE_SELECT, nullptr, item);
    return true;
}

TOOLKIT_API bool userDoubleClickTreeItem(HELE tree, int item) {
    if (!userSelectTreeItem(tree, item)) return false;
    POINT point{};
    raiseEvent(tree, XE_LBUTTON_DBCLICK, nullptr, UINT(0), &point);
    return true;
}

TOOLKIT_API bool userRightClickTreeItem(HELE tree, int item) {
    Tree* t = treeOf(tree);
    if (!t || !itemOf(t, item)) return false;
    std::vector<int> shown = t->shownItems();
    if (std::find(shown.begin(), shown.end(), item) == shown.end() || !userSelectTreeItem(tree, item)) return false;
    POINT screen = pointOnItem(tree, *t, item);
    SetCursorPos(screen.x, screen.y);
    POINT inside{20, 0};
    raiseEvent(tree, XE_RBUTTONUP, nullptr, UINT(0), &inside);
    return true;
}

TOOLKIT_API bool userToggleTreeItem(HELE tree, int item) {
    Tree::Item* i = itemOf(treeOf(tree), item);
    if (!i || !treeOf(tree)->enabled) return false;
    i->expanded = !i->expanded;
    raiseEvent(tree, XE_TREE_EXPAND, nullptr, item, BOOL(i->expanded));
    return true;
}

std::vector<int> Tree::shownItems(size_t most) const {
    std::vector<int> shown;
    std::vector<int> pending(top.rbegin(), top.rend());
    while (!pending.empty() && shown.size() < most) {
        int item = pending.back();
        pending.pop_back();
        shown.push_back(item);
        const Item& i = items.at(item);
        if (i.expanded) pending.insert(pending.end(), i.children.rbegin(), i.children.rend());
    }
    return shown;
}

// The rows in sight that have no template objects get them.
void drawTreeItems(HELE tree) {
    Tree* t = treeOf(tree);
    if (!t) return;
    int height = t->itemHeight > 0 ? t->itemHeight : 20;
    size_t rows = size_t(std::max(0L, long(t->rect.bottom - t->rect.top) + height - 1) / height);
    std::vector<int> unmade;
    for (int item : t->shownItems(rows))
        if (t->items.at(item).objects.empty() && !t->templateObjects.empty()) unmade.push_back(item);
    for (int item : unmade)
        if ((t = treeOf(tree)) && itemOf(t, item)) makeObjects(tree, *t, item);
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

// The template file must read as well-formed XML; its named elements become
// the columns. A tree with items keeps its columns: changing them under the
// items is not simulated.
TOOLKIT_API BOOL WINAPI XTree_SetItemTemplateXML(HELE tree, const WCHAR* fileName) {
    Tree* t = treeOf(tree);
    pugi::xml_document document;
    if (!t || !readXmlFile(fileName, document)) return FALSE;
    if (!t->items.empty()) fail("XTree_SetItemTemplateXML on a tree with items is not simulated");
    t->itemTemplate = textOf(fileName);
    t->columns.clear();
    t->templateObjects.clear();
    readTemplate(document, *t);
    return TRUE;
}

TOOLKIT_API void WINAPI XTree_SetItemHeightDefault(HELE tree, int height, int selectedHeight) {
    if (Tree* t = treeOf(tree)) {
        t->itemHeight = height;
        t->selectedItemHeight = selectedHeight;
    }
}

TOOLKIT_API void WINAPI XTree_EnableConnectLine(HELE tree, BOOL enable, BOOL rootEnable) {
    if (Tree* t = treeOf(tree)) {
        t->connectLines = enable;
        t->rootConnectLines = rootEnable;
    }
}

TOOLKIT_API void WINAPI XTree_SetIndentation(HELE tree, int width) {
    if (Tree* t = treeOf(tree)) t->indentation = width;
}

// A new adapter starts empty, replacing any earlier one with its items. The
// tree stands for its adapter.
TOOLKIT_API HXCGUI WINAPI XTree_CreateAdapter(HELE tree) {
    Tree* t = treeOf(tree);
    if (!t) return nullptr;
    t->adapter = true;
    eraseAll(*t);
    return tree;
}

// Appends an item under `parent` (XC_ID_ROOT: a top item) with the image in
// column 0; its identifier, or XC_ID_ERROR without an adapter, a template
// column or the parent. Only the place after the last child is simulated.
TOOLKIT_API int WINAPI XTree_InsertItemImage(HELE tree, HIMAGE image, int parent, int insertAt) {
    Tree* t = treeOf(tree);
    if (!t || !t->adapter || t->columns.empty()) return XC_ID_ERROR;
    if (insertAt != XC_ID_LAST) fail("XTree_InsertItemImage at a place other than XC_ID_LAST is not simulated");
    if (parent != XC_ID_ROOT && !itemOf(t, parent)) return XC_ID_ERROR;
    int item = t->nextItem++;
    Tree::Item& made = t->items[item];
    made.parent = parent;
    made.values.resize(t->columns.size());
    made.values[0].image = image;
    (parent ? t->items.at(parent).children : t->top).push_back(item);
    return item;
}

TOOLKIT_API BOOL WINAPI XTree_SetItemText(HELE tree, int item, int column, const WCHAR* text) {
    Tree::Value* value = valueAt(treeOf(tree), item, column);
    if (!value) return FALSE;
    value->text = textOf(text);
    return TRUE;
}

// The text at a column; nullptr when the item or the column does not exist.
TOOLKIT_API const WCHAR* WINAPI XTree_GetItemText(HELE tree, int item, int column) {
    Tree::Value* value = valueAt(treeOf(tree), item, column);
    return value ? value->text.c_str() : nullptr;
}

TOOLKIT_API const WCHAR* WINAPI XTree_GetItemTextEx(HELE tree, int item, const WCHAR* name) {
    Tree* t = treeOf(tree);
    return t ? XTree_GetItemText(tree, item, t->column(textOf(name))) : nullptr;
}

TOOLKIT_API BOOL WINAPI XTree_ExpandItem(HELE tree, int item, BOOL expand) {
    Tree::Item* i = itemOf(treeOf(tree), item);
    if (!i) return FALSE;
    i->expanded = expand != FALSE;
    return TRUE;
}

// Removes the item with its children.
TOOLKIT_API BOOL WINAPI XTree_DeleteItem(HELE tree, int item) {
    Tree* t = treeOf(tree);
    Tree::Item* i = itemOf(t, item);
    if (!i) return FALSE;
    auto& siblings = i->parent ? t->items.at(i->parent).children : t->top;
    std::erase(siblings, item);
    eraseItem(*t, item);
    return TRUE;
}

TOOLKIT_API void WINAPI XTree_DeleteItemAll(HELE tree) {
    if (Tree* t = treeOf(tree)) eraseAll(*t);
}

TOOLKIT_API void WINAPI XTree_RefreshData(HELE tree) {
    Tree* t = treeOf(tree);
    if (!t) return;
    ++t->dataRefreshes;
    drawTreeItems(tree);
}


// The object with this identifier in the item's template, once the item's
// objects are made; nullptr otherwise.
TOOLKIT_API HXCGUI WINAPI XTree_GetTemplateObject(HELE tree, int item, int objectId) {
    Tree::Item* i = itemOf(treeOf(tree), item);
    if (!i) return nullptr;
    auto found = i->objects.find(objectId);
    return found == i->objects.end() ? nullptr : found->second;
}

TOOLKIT_API int WINAPI XTree_GetParentItem(HELE tree, int item) {
    Tree::Item* i = itemOf(treeOf(tree), item);
    return i ? i->parent : XC_ID_ERROR;
}

// Selects an item (event 126 is the user's, not raised here); XC_ID_ERROR: none.
TOOLKIT_API BOOL WINAPI XTree_SetSelectItem(HELE tree, int item) {
    Tree* t = treeOf(tree);
    if (!t || (item != XC_ID_ERROR && !itemOf(t, item))) return FALSE;
    t->selected = item;
    return TRUE;
}

// Brings an item into sight: its ancestors expand. The stand-in does not scroll.
TOOLKIT_API BOOL WINAPI XTree_VisibleItem(HELE tree, int item) {
    Tree* t = treeOf(tree);
    if (!itemOf(t, item)) return FALSE;
    for (int parent = t->items.at(item).parent; parent; parent = t->items.at(parent).parent)
        t->items.at(parent).expanded = true;
    return TRUE;
}

TOOLKIT_API int WINAPI XTree_GetSelectItem(HELE tree) {
    Tree* t = treeOf(tree);
    return t ? t->selected : XC_ID_ERROR;
}

// The first child of an item, or of the root (XC_ID_ROOT): the first top item.
TOOLKIT_API int WINAPI XTree_GetFirstChildItem(HELE tree, int item) {
    Tree* t = treeOf(tree);
    if (t && item == XC_ID_ROOT) return t->top.empty() ? XC_ID_ERROR : t->top.front();
    Tree::Item* i = itemOf(t, item);
    return i && !i->children.empty() ? i->children.front() : XC_ID_ERROR;
}

TOOLKIT_API int WINAPI XTree_GetNextSiblingItem(HELE tree, int item) {
    Tree* t = treeOf(tree);
    Tree::Item* i = itemOf(t, item);
    if (!i) return XC_ID_ERROR;
    const std::vector<int>& siblings = t->childrenOf(i->parent);
    auto next = std::find(siblings.begin(), siblings.end(), item) + 1;
    return next == siblings.end() ? XC_ID_ERROR : *next;
}

// The image at a column; 0 when the item or the column does not exist.
TOOLKIT_API HIMAGE WINAPI XTree_GetItemImage(HELE tree, int item, int column) {
    Tree::Value* value = valueAt(treeOf(tree), item, column);
    return value ? value->image : nullptr;
}

