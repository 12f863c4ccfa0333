#include "pane_layout.h"

#include <string>

#include "host/toolkit_text.h"
#include "shell/main_frame.h"
#include "shell/theme.h"

HELE loadPaneLayout(const char* caption, const char* file) {
    HELE pane = paneByCaption(caption);
    if (!pane) return nullptr;
    HELE layout = static_cast<HELE>(XC_LoadLayout(themeFile(file).c_str(), pane));
    if (layout) XPane_SetView(pane, layout);
    return layout;
}

ToolkitText themeFile(const char* file) { return toToolkitText(std::string(ThemeSet::directory) + file); }

HIMAGE themeImage(const char* name) { return XRes_GetImage(toToolkitText(name).c_str()); }
