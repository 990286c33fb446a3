#pragma once

// The stored form of a picture, as a form's binary value holds it: the class
// of the graphic, then the graphic's own file image, which a new graphic of
// that class reads back:
//
//   uint8 n, n characters   the class name ("TBitmap", "TJPEGImage")
//   the rest                the file image, as that class saves it
//
// The name is checked before anything reads the image.

#include <string>
#include <string_view>

struct PictureData {
    std::string className;
    std::string image;
};

// EReadError when the bytes hold no name, the name runs past them or it is
// not an identifier (letters, digits and '_', no digit first).
PictureData ParsePictureData(std::string_view bytes);
// EWriteError for a name that is not an identifier of at most 255 characters.
std::string WritePictureData(std::string_view className, std::string_view image);
