// What the panes take from the theme: their layouts and named images.
#pragma once

#include <xcgui.h>

#include "host/toolkit_text.h"

// Loads "lib\Tarvolin\Dark\<file>" into the pane with this caption and makes
// it the pane's view; the layout's root element, or 0 when it did not load.
HELE loadPaneLayout(const char* caption, const char* file);
// The path of "lib\Tarvolin\Dark\<file>", as the toolkit takes it.
ToolkitText themeFile(const char* file);
// The image of this name in the theme's resource file; 0 when it has none.
HIMAGE themeImage(const char* name);
