#pragma once
// INI files as the game's reader takes them: "[Section]" lines and "Key=Value" lines with
// nothing trimmed.

#include "Sections.h"

#include <string>

// Why section, key and value cannot be written so that the game reads them back (an empty
// text when they can).
std::string iniFault(const std::string& section, const std::string& key, const std::string& value);
std::string iniText(const Sections& sections);
