#pragma once

// Objects that copy their state from one another: Assign asks the source to
// AssignTo the destination when the destination does not know the source's
// class; when neither knows the other, EConvertError "Cannot assign a X to a Y".

#include "support/ClassInfo.h"

class TFiler;

class TPersistent : public TObject {
    CLASSLIB_CLASS(TPersistent, TObject)
public:
    // Override to copy from the classes this one knows; call the inherited
    // Assign for any other source. A null source raises the error as "nil".
    virtual void Assign(const TPersistent* source);
    // Names the properties the object stores in a form stream beyond its
    // published ones (Filer.h); none here.
    virtual void DefineProperties(TFiler& /*filer*/) {}

protected:
    // Override to copy into destinations of classes this one knows; call the
    // inherited AssignTo for any other.
    virtual void AssignTo(TPersistent& destination) const;
    // Raises "Cannot assign a <source> to a <this class>".
    [[noreturn]] void AssignError(const TPersistent* source) const;
};
