#include "text/Accelerator.h"

#include "support/AsciiCase.h"

char AcceleratorOf(std::string_view caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1];
        ++i; // "&&": a plain '&'
    }
    return '\0';
}

bool IsAccelerator(char key, std::string_view caption)
{
    const char accelerator = AcceleratorOf(caption);
    return key != '\0' && accelerator != '\0' && AsciiLower(key) == AsciiLower(accelerator);
}
