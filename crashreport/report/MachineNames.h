// The names a report and the dialogs show of the machine and its people: the computer, the
// logged-on user and the registered owner.
#pragma once

#include <string>

namespace crashreport {

// Empty when the system gives none.
std::string ComputerName();
std::string UserName();
// "RegisteredOwner" of the NT key, else of the older key, else the setup's "DefName".
std::string RegisteredOwner();
// The same search for "RegisteredOrganization" and "DefCompany".
std::string RegisteredOrganization();

} // namespace crashreport
