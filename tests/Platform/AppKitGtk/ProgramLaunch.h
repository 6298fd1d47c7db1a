#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tn::test {

// The program linked (or copied) into the folder: it opens the primary
// file beside itself, so a private folder keeps the built file untouched.
inline std::filesystem::path LinkProgram(const std::filesystem::path& folder)
{
    const std::filesystem::path program = folder / "TablinumNova";
    std::error_code ec;
    std::filesystem::create_hard_link(TN_PROGRAM, program, ec);
    if (ec)
        std::filesystem::copy_file(TN_PROGRAM, program);
    return program;
}

// What the program runs with on the test server: the desktop presenter,
// the resources, a private home with settings and data folders of its own
// (what one run stores reaches no other case) and a toolkit that reads no
// outside settings. A case that needs another folder names it among its
// extra entries, which take the place of these.
inline std::vector<std::string> ProgramEnvironment(const std::filesystem::path& home)
{
    return { "TN_PRESENTER=gtk", "TN_RESOURCE_DIR=" TN_RESOURCE_DIR, "NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory",
        "GTK_IM_MODULE=gtk-im-context-simple", "GDK_BACKEND=x11", "GIO_USE_VFS=local",
        "GIO_USE_VOLUME_MONITOR=unix", "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(), "ASAN_OPTIONS=detect_leaks=0" };
}

}
