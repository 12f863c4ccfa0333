// Edits of the toolkit stand-in: text added at the end, and the view brought
// to the caret.
#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

// The edit behind a handle; nullptr when it is none. An element of the edit
// type made without its edit state is a fault of the stand-in.
Edit* editOf(HELE handle) {
    Element* e = elementOf(handle);
    if (!e || e->type != XC_EDIT) return nullptr;
    auto* edit = dynamic_cast<Edit*>(e);
    if (!edit) fail("an edit element was made without its edit state");
    return edit;
}

}  // namespace

}  // namespace trvsim::xc

using namespace trvsim::xc;

// Appends the text; the caret goes to the end.
SIMAPI void WINAPI XEdit_AddText(HELE edit, const WCHAR* text) {
    if (Edit* e = editOf(edit)) {
        e->text += textOf(text);
        e->caret = e->text.size();
    }
}

SIMAPI BOOL WINAPI XEdit_AutoScroll(HELE edit) {
    Edit* e = editOf(edit);
    if (!e) return FALSE;
    e->scrolledTo = e->caret;
    return TRUE;
}
