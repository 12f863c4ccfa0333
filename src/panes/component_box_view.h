// The pane "系统组件": the host's component box as a list view, one group
// per host group button, one icon item per component. The groups come from
// the texts the host gives its group buttons (each button is subclassed as
// the host makes it), the components from the host's insertions into its
// component tree. Expanding a group presses the host's button, selecting a
// component selects it in the host's tree.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

void buildComponentBoxView();
// Procedure of a host component group button; the creation filter puts it
// on every button made under the host's right dock bar. Every message goes
// on to the button's own procedure.
LRESULT CALLBACK componentButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
// The host inserted a component into its component tree.
void onComponentInserted(const std::string& name, HTREEITEM item);
// The host emptied its component tree: the view's items stay, their host items are forgotten.
void onComponentTreeCleared();

// Mouse buttons and actions of simulateMouseInput.
enum class MouseButton { Left = 1, Right = 2, Middle = 3, WheelForward = 4, WheelBack = 5 };
enum class MouseAction { Click = 1, DoubleClick = 2, Down = 3, Up = 4 };
// Sends a window (the desktop window when none) the messages a user's mouse
// would: a move to the client point, then the button's messages; a point
// not given is the cursor's. The wheel sends only its turn.
void simulateMouseInput(HWND window, std::optional<int> x, std::optional<int> y, MouseButton button,
                        MouseAction action);
