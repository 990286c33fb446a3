// TSonveloAbout: the control's about box, shown modally without owner.
#pragma once

void ShowSonveloAbout();
