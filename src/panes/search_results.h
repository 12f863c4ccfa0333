// The panes "搜寻结果1" and "搜寻结果2": copies of the host's two search
// result list boxes, line for line.
#pragma once

#include <string>

void buildSearchResultViews();
// Appends a host line (GBK) to result list 1 or 2; the summary line, which
// holds "--- 共找到 ", also refreshes and redraws the whole list.
void addSearchResult(int list, const std::string& text);
void clearSearchResults(int list);
