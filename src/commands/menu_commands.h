// What the menu bar's entries do: most ask the host to run one of its
// numbered functions; a few are handled here.
#pragma once

#include <xcgui.h>

namespace MenuCommands {
// The web page the feedback entries open: the project's home page.
constexpr const char* feedbackAddress = "https://tarvolin.example.org";

// Handler of the menu bar's selection event: runs the entry numbered `number`.
int CALLBACK onMenuSelect(HELE bar, int number, BOOL* handled);
}  // namespace MenuCommands
