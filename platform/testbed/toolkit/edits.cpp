// Edits of the toolkit stand-in: their text, caret and selection, the view
// brought to the caret, and the wrapping, multi-line and read-only modes.
#include <algorithm>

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

TOOLKIT_API bool userTypeText(HELE edit, const WString& text) {
    Element* e = editOf(edit);
    if (!e) e = elementAs<ComboBox>(edit, XC_COMBOBOX);
    if (!e || !e->enabled || (e->type == XC_COMBOBOX && !static_cast<ComboBox*>(e)->editable)) return false;
    e->text = text;
    if (Edit* typed = editOf(edit)) typed->caret = text.size();
    raiseEvent(edit, XE_EDIT_CHANGED, nullptr);
    return true;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

// Replaces the text of an edit or of a combo box's edit part; an edit's
// caret, view and selection go back to the start.
TOOLKIT_API void WINAPI XEdit_SetText(HELE edit, const WCHAR* text) {
    if (Edit* e = editOf(edit)) {
        e->text = textOf(text);
        e->caret = e->scrolledTo = 0;
        e->selectionStart = e->selectionEnd = 0;
    } else if (ComboBox* combo = elementAs<ComboBox>(edit, XC_COMBOBOX)) {
        combo->text = textOf(text);
    }
}

// Copies the text of an edit or of a combo box's edit part into `out`, at
// most `outLength` - 1 characters and the terminator; the number copied.
TOOLKIT_API int WINAPI XEdit_GetText(HELE edit, WCHAR* out, int outLength) {
    const Element* e = editOf(edit);
    if (!e) e = elementAs<ComboBox>(edit, XC_COMBOBOX);
    if (!e || !out || outLength <= 0) return 0;
    int count = std::min(int(e->text.size()), outLength - 1);
    std::copy_n(e->text.begin(), count, out);
    out[count] = 0;
    return count;
}

// Appends the text; the caret goes to the end. The selection stays: the text
// before it is unchanged.
TOOLKIT_API void WINAPI XEdit_AddText(HELE edit, const WCHAR* text) {
    if (Edit* e = editOf(edit)) {
        e->text += textOf(text);
        e->caret = e->text.size();
    }
}

TOOLKIT_API BOOL WINAPI XEdit_AutoScroll(HELE edit) {
    Edit* e = editOf(edit);
    if (!e) return FALSE;
    e->scrolledTo = e->caret;
    return TRUE;
}

TOOLKIT_API void WINAPI XEdit_EnableAutoWrap(HELE edit, BOOL enable) {
    if (Edit* e = editOf(edit)) e->autoWrap = enable;
}

TOOLKIT_API void WINAPI XEdit_EnableMultiLine(HELE edit, BOOL enable) {
    if (Edit* e = editOf(edit)) e->multiLine = enable;
}

// Read-only keeps the user from typing; the plug-in's own text changes still apply.
TOOLKIT_API void WINAPI XEdit_EnableReadOnly(HELE edit, BOOL enable) {
    if (Edit* e = editOf(edit)) e->readOnly = enable;
}

TOOLKIT_API BOOL WINAPI XEdit_SelectAll(HELE edit) {
    Edit* e = editOf(edit);
    if (!e) return FALSE;
    e->selectionStart = 0;
    e->selectionEnd = e->text.size();
    return TRUE;
}
