#include "LogFileOpener.h"

#include "framework/XRunProgram.h"
#include "framework/XURL.h"

bool LOG_OpenLogFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    return XRunProgram(XURLGetOpener(), { path.string() });
}
