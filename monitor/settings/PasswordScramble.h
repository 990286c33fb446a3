#pragma once

#include <string>
#include <string_view>

// Passwords in Monitor.ini are scrambled without a key: character i (from 0)
// is stored as its code plus 2i, modulo 256.
std::string ScramblePassword(std::string_view plain);
std::string UnscramblePassword(std::string_view stored);
