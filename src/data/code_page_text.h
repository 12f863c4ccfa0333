// Text between a code page (936 or CP_UTF8) and UTF-16, converted by the
// platform. ASCII is copied as it is; the runs of other characters, of all the
// texts converted together, go to the platform in one call, so the cost of a
// call is paid once however many texts and runs there are.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

using WideText = std::basic_string<WCHAR>;
using WideTextView = std::basic_string_view<WCHAR>;

// Each text as the platform converts it whole, replacing what it cannot
// convert; empty text when the platform refuses it (too large, say).
WideText wideFromCodePage(UINT codePage, std::string_view text);
std::string codePageFromWide(UINT codePage, WideTextView text);
std::vector<std::string> codePageFromWide(UINT codePage, const std::vector<WideTextView>& texts);
