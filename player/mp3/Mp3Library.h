// Mp3Library: the outside decoder library mp3decdr, loaded by name, with its
// seven entry points. Usable only when the library and every entry were found.
#pragma once

#include "support/WinHandles.h"
#include "mp3decdr/mp3decdr.h"

#include <windows.h>

class Mp3Library {
public:
    explicit Mp3Library(const char* fileName);
    Mp3Library(const Mp3Library&) = delete;
    Mp3Library& operator=(const Mp3Library&) = delete;

    bool Available() const { return available_; }

    decltype(&mp3dec_init) init = nullptr;
    decltype(&mp3dec_set_config) setConfig = nullptr;
    decltype(&mp3dec_init_file) initFile = nullptr;
    decltype(&mp3dec_uninit) uninit = nullptr;
    decltype(&mp3dec_reset) reset = nullptr;
    decltype(&mp3dec_decode) decode = nullptr;
    decltype(&mp3dec_get_stream_info) getStreamInfo = nullptr;

private:
    LibraryHandle module_;
    bool available_ = false;
};
