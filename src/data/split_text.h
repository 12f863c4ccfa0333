// Splitting a text at every occurrence of a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The pieces between the separators, empty ones included; one piece when the
// separator does not occur.
std::vector<std::string> splitText(const std::string& text, std::string_view separator);
