// The wave format a codec template file names: the body of its "fmt " chunk.
#pragma once

#include "audio/ACMWaveOut.h"

#include <string>

// Reads the format chunk of the RIFF/WAVE file (at most 128 bytes, the rest
// of format zero). False with the text to show when that fails.
bool ReadTemplateFormat(const std::string& fileName, tWaveFormatOut& format, std::string& error);
