/*
 * Reports changes of a picture and wraps its stream loading and saving in binary files, leaving
 * the format to derived classes.
 */
#include "graphics/Graphic.h"

#include <fstream>
#include <stdexcept>

void TGraphic::SetTransparent(bool transparent)
{
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    Changed();
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange();
}

void TGraphic::LoadFromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot open file \"" + path + "\"");
    LoadFromStream(file);
}

void TGraphic::SaveToFile(const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("Cannot create file \"" + path + "\"");
    SaveToStream(file);
    // Closing flushes the buffer, so a write that fails only then is still caught below; the
    // destructor would swallow the error.
    file.close();
    if (!file)
        throw std::runtime_error("Cannot write file \"" + path + "\"");
}
