#pragma once
// Localised texts files: <Messages>, one element per locale (a section), one
// <Text id="..." loc="..."/> per text (a key and its value).

#include "Sections.h"

#include <string>

std::string messagesText(const Sections& locales);
