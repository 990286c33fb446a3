#pragma once

// The state table of a recorder-list entry: every event that moves `State`
// and `PrevState`, and what the caller must do next.

#include "recorders/Recorder.h"

#include <string>

struct StateOutcome {
    // Key of the message to show (its text followed by the entry's state
    // number); empty when the event is taken. The entry is then unchanged.
    std::string messageKey;
    bool startListening = false; // the entry went on a call while on alert
    bool endListening = false;   // the call being listened to ended
};

bool IsValidState(std::int32_t state);

// Registration of the entry's recorder succeeded or failed.
void RegistrationSucceeded(Recorder& entry);
void RegistrationFailed(Recorder& entry);
// Register All: an entry flagged for start-up registration takes over the
// registration of the entry before it in the list when both are channels of
// one recorder and that entry is registered. True when taken over.
bool TakeOverRegistration(Recorder& entry, const Recorder& before);

// Call notification for an entry not in the active list.
StateOutcome CallStarted(Recorder& entry);
// Hang-up notification for an entry already unlinked from the active list.
StateOutcome HangUp(Recorder& entry);

// The operator's Allert and Remove Allert commands.
StateOutcome PutOnAllert(Recorder& entry);
StateOutcome RemoveAllert(Recorder& entry);

// Listening: requested (remembers the state to return to), connecting (5),
// and ended by a failed connect or by Stop (back to the remembered state).
void ListeningRequested(Recorder& entry);
void ListeningConnecting(Recorder& entry);
void ListeningEnded(Recorder& entry);
// The recorder closed the listening session: an automatic session returns
// the entry to its remembered state; a manual one waits for the hang-up.
void ListeningClosedByRecorder(Recorder& entry, bool automaticSession);

// `PrevState` as saved in "Monitor.ini": the entry comes back on alert after
// its next registration only when it is on alert now.
std::int32_t SavedPrevState(std::int32_t state);
