#pragma once

#include <string>

// Decimal text of a number, as the configuration file and the display-mode
// list write it ("1024", "-3").
std::string IntToText(int value);
