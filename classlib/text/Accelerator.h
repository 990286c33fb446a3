#pragma once

// Accelerator characters of captions: the character after a single '&'
// ("&&" stands for '&' itself), matched without regard to A-Z case.

#include <string_view>

// The caption's accelerator character, or '\0' when it has none.
char AcceleratorOf(std::string_view caption);
bool IsAccelerator(char key, std::string_view caption);
