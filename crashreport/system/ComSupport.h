// Interface queries of the reporter.
#pragma once

#include <unknwn.h>

namespace crashreport {

// The instance is there, its query for `iid` succeeds and yields an object (held in `object`).
bool SupportsEx(IUnknown* instance, REFIID iid, void** object);

} // namespace crashreport
