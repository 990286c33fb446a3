/*
 * Opens a file stream, for creating or for reading, and passes it to the virtual SaveToStream or
 * LoadFromStream.
 */
#include "streams/FileStream.h"
#include "storage/Xktbuffer.h"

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
