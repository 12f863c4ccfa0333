#include "host_tree_items.h"

namespace {

HTREEITEM nextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

std::vector<HTREEITEM> listHostTreeItems(HWND tree) {
    std::vector<HTREEITEM> items;
    size_t room = size_t(SendMessageA(tree, TVM_GETCOUNT, 0, 0));
    HTREEITEM item = nextItem(tree, TVGN_ROOT, nullptr);
    while (item && items.size() < room) {
        items.push_back(item);
        HTREEITEM next = nextItem(tree, TVGN_CHILD, item);
        // Without a child: the next sibling of the item or of the nearest ancestor that has one.
        for (HTREEITEM climb = item; !next && climb; climb = nextItem(tree, TVGN_PARENT, climb))
            next = nextItem(tree, TVGN_NEXT, climb);
        item = next;
    }
    return items;
}

int hostTreeItemImage(HWND tree, HTREEITEM item) {
    TVITEMA record{};
    record.mask = TVIF_IMAGE;
    record.hItem = item;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
    return record.iImage;
}
