/*
 * Adds each log component to the reporter state's event list and removes it on destruction.
 */
#include "QzeventsComponent.h"

#include "QzreporterState.h"

TQuenzelLog::TQuenzelLog()
{
    if (TReporterState* state = ReporterState()) {
        state->events.Add(this);
        registered_ = true;
    }
}

TQuenzelLog::~TQuenzelLog()
{
    // registered_ stays false when no state existed at construction, so nothing is removed then.
    if (TReporterState* state = ReporterState(); state && registered_)
        state->events.Remove(this);
}

crashreport::TQuenzelLogHandlers* QuenzelLogGlobalHandlers()
{
    TReporterState* state = ReporterState();
    return state ? &state->events.Globals : nullptr;
}
