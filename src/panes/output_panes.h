// The panes "帮助提示" and "调试输出": copies of the host's help-tip and output
// edits, the debug log edit beside the output, and the output's tool bar.
#pragma once

#include <string>

// Loads both panes' layouts and reads the host's banner text from
// "lib\Tarvolin\Control\banner.txt" (UTF-8; none there: nothing is filtered).
void buildOutputPanes();
// Appends host output (GBK) to "outDbugTipEdit" and scrolls to its end; a
// text that lies wholly inside the banner is dropped.
void appendOutputText(const std::string& text);
// Empties "outDbugTipEdit"; the debug log keeps its text.
void clearOutputText();
// Shows the host help tip's whole text (GBK) in "outTipHelpEdit".
void setHelpTipText(const std::string& text);
