#include "persistence/Persistent.h"

#include "support/Exceptions.h"
#include "text/Format.h"

void TPersistent::Assign(const TPersistent* source)
{
    if (!source)
        AssignError(nullptr);
    source->AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& destination) const
{
    destination.AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const
{
    throw EConvertError(Format(RtlText::AssignError, {source ? source->ClassName() : "nil", ClassName()}));
}
