// PropertyHostForm: a plain window of the plug-in's own, "窗口", that carries
// the host's component property list inside the component-property pane.
#pragma once

#include <windows.h>

// Makes the form when it does not exist yet. Its creation takes the host's
// property list into it, hidden, and docks the form onto the element
// "CtrlProLayout"; a change of its size fits the property list to it.
void createPropertyHostForm();
// Gives the host its property list back where the form took it from and
// destroys the form, before the plug-in's windows go.
void releasePropertyHostForm();
// Unregisters the form's window class, when the module goes.
void unregisterPropertyHostForm();
