#pragma once

// The command line of the outside copier "FileCopy.exe":
//   -id 1234 -p "C:\Program\Monitor.exe -u" -f "C:\Updates\Monitor.exe" -f "C:\Updates\Lng_DE.lng"

#include <string>
#include <string_view>
#include <vector>

// Builds the line from the monitor's process id, its full path and the
// targets. Throws std::invalid_argument when a path holds a double quote or a
// control character, which would let it break out of its quotes.
std::string BuildCopierCommandLine(unsigned long processId, std::string_view programPath,
                                   const std::vector<std::string>& targets);
