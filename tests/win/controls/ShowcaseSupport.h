#pragma once

// The plumbing of the programs that show a form of controls for looking at
// them (not tests): the look asked for on the command line, and the message
// loop until the form is closed or the time is up.

class TForm;

struct ShowcaseOptions {
    bool themed = false;
    int seconds = 0; // 0: until the form is closed
};

// The first argument "themed" or "classic" (else `themedByDefault`), then
// the seconds to stay.
ShowcaseOptions ReadShowcaseOptions(bool themedByDefault);

// Shows the form and runs the application until it closes or time is up.
int RunShowcase(TForm& form, int seconds);
