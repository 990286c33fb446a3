// A mailto handler for the tests: writes its command line to the file named by
// SONVELO_MAILTO_LOG and ends.
#include <windows.h>

#include <cstdio>

int main()
{
    char path[MAX_PATH * 2] = {};
    const DWORD size = GetEnvironmentVariableA("SONVELO_MAILTO_LOG", path, sizeof path);
    if (size == 0 || size >= sizeof path)
        return 1;
    const char* line = GetCommandLineA();
    char temporary[MAX_PATH * 2 + 8];
    std::snprintf(temporary, sizeof temporary, "%s.new", path);
    FILE* out = std::fopen(temporary, "wb");
    if (!out)
        return 1;
    std::fputs(line, out);
    std::fclose(out);
    return MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
