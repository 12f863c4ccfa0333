// The navigation and component selectors: the toolkit combo boxes that mirror
// the host's navigation bar and its component and event selectors, and the
// component-property pane "组件属性" that shows the latter two above the
// host's property list.
#pragma once

#include <xcgui.h>

// The floating window into which PropertyHostForm was last put; 0 at first.
extern HWINDOW propertyFormWindow;
// 1 after the pane's lock button was pressed while the pane was locked: the
// next close of the window it slid out in places the form again.
extern LONG propertyPaneReopen;

// Gets the code page tab bar ready and gives the navigation combo boxes
// "navMainComboBox" and "navVoidComboBox" their item template and looks;
// choosing in them does not act on the host.
void buildNavigationBar();
// Fills "组件属性" with its view, its selectors "CtrlComboBox" and
// "CtrlEventComboBox" and PropertyHostForm, and keeps the form placed and
// shown while the pane is docked, floated, locked or hidden.
void buildPropertyPane();
// Gives the host its event selector back where it was, before the plug-in's windows go.
void returnEventSelector();
