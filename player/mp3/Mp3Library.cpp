/*
 * Loads the decoder library and looks up its entry points, all or nothing: one missing entry
 * releases the module again and leaves the object unavailable.
 */
#include "mp3/Mp3Library.h"

namespace {

template <typename Entry>
bool Find(HMODULE module, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != nullptr;
}

} // namespace

Mp3Library::Mp3Library(const char* fileName)
{
    module_.Reset(LoadLibraryA(fileName));
    if (!module_)
        return;
    HMODULE module = module_.Get();
    // The chain stops at the first missing entry, so later pointers stay null while earlier ones
    // keep their addresses. Callers must therefore go by Available(), not by a single pointer.
    available_ = Find(module, "mp3dec_init", init) && Find(module, "mp3dec_set_config", setConfig) &&
                 Find(module, "mp3dec_init_file", initFile) && Find(module, "mp3dec_uninit", uninit) &&
                 Find(module, "mp3dec_reset", reset) && Find(module, "mp3dec_decode", decode) &&
                 Find(module, "mp3dec_get_stream_info", getStreamInfo);
    if (!available_)
        module_.Reset();
}
