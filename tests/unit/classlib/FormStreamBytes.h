// A persistent object's stored form as bytes, and back: for tests of what the
// form streams write and read.
#pragma once

#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "streams/Stream.h"

#include <cstddef>
#include <string>

inline std::string Written(const TPersistent& object)
{
    TMemoryStream stream;
    TWriter(stream).WriteRoot(object);
    return {reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

inline void ReadInto(const std::string& bytes, TPersistent& object)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes);
    stream.SetPosition(0);
    TReader(stream).ReadRoot(object);
}
