#include "api/EventsComponent.h"

#include "dispatch/ReporterState.h"

namespace crashreport {

TQuenzelLog::TQuenzelLog()
{
    if (TReporterState* state = ReporterState()) {
        state->events.Add(this);
        registered_ = true;
    }
}

TQuenzelLog::~TQuenzelLog()
{
    if (TReporterState* state = ReporterState(); state && registered_)
        state->events.Remove(this);
}

TQuenzelLogHandlers* QuenzelLogGlobalHandlers()
{
    TReporterState* state = ReporterState();
    return state ? &state->events.Globals : nullptr;
}

} // namespace crashreport
