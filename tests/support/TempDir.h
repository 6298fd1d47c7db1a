#pragma once

#include <filesystem>
#include <string>

namespace tn::test {

// A private folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    // A private folder inside the parent folder.
    explicit TempDir(const std::filesystem::path& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The test program's private home (PrivateHome.cpp), which the program
// that made it removes when it ends, also when a program it started was
// killed; the system's temporary folder when there is none.
std::filesystem::path PrivateHomeDir();

// Folder of the project's resources (strings, nibs, images).
std::filesystem::path ResourceDir();

}
