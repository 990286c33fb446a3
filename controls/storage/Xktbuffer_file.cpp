#include "streams/FileStream.h"
#include "Xktbuffer.h"

void TXKTBuffer::SaveToFile(const std::string& fileName)
{
    TFileStream stream(fileName, FileMode::Create);
    SaveToStream(stream);
}

void TXKTBuffer::LoadFromFile(const std::string& fileName)
{
    TFileStream stream(fileName, FileMode::OpenRead);
    LoadFromStream(stream);
}
