// The pane "变量监视": a copy of the host's watch list (same rows, same
// indexes, four columns) with a tool bar that asks the host to add a watch
// or to delete the selected one.
#pragma once

#include <string>

void buildWatchListView();
// The host's watch list changed; row and column are the host's, unchanged.
void addWatchRow(const std::string& text);
void setWatchCell(int row, int column, const std::string& text);
void clearWatchRows();
void deleteWatchRow(int row);
