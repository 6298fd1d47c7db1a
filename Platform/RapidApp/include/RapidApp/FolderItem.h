#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace RapidApp {

// A file or folder on disk.
class FolderItem {
public:
    explicit FolderItem(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& Path() const { return m_path; }
    std::string Name() const { return m_path.filename().string(); }
    bool Exists() const;

    // The item of that bare name inside this folder; none for a name that is
    // empty, "." or "..", or holds a path separator or a control character.
    std::optional<FolderItem> Child(const std::string& name) const;

    // Opens the file with its associated program; 0 or the platform's error number.
    int Launch() const;

private:
    std::filesystem::path m_path;
};

}
