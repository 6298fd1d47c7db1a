#include "app/CharacterMaps.h"

#include <cstdlib>
#include <system_error>

int CopyCharacterMaps(const std::filesystem::path& resources, const std::filesystem::path& userData)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path source = resources / "CMap";
    const fs::path target = userData / "Tablinum" / "CMap";
    fs::create_directories(target, ec);
    if (ec || !fs::is_directory(source, ec))
        return 0;
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
        std::error_code fileError;
        if (!entry.is_regular_file(fileError))
            continue;
        const fs::path to = target / entry.path().filename();
        if (fs::exists(to, fileError) && fs::last_write_time(to, fileError) >= entry.last_write_time(fileError))
            continue;
        if (fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, fileError))
            ++copied;
    }
    return copied;
}

std::filesystem::path UserDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return data;
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) / ".local" / "share" : std::filesystem::path();
}
