// An exception that arrived from outside as text: its class text and message.
#pragma once

#include "support/Exceptions.h"

#include <string>

namespace crashreport {

class TActiveXException : public Exception {
    CLASSLIB_CLASS(TActiveXException, Exception)
public:
    TActiveXException(std::string classText, const std::string& message)
        : Exception(message), classText_(std::move(classText))
    {
    }
    const std::string& ClassText() const { return classText_; }

private:
    std::string classText_;
};

} // namespace crashreport
