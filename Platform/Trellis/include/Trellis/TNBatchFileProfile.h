#pragma once

#include "Plinth/unistring.h"

#include <filesystem>

namespace Vireo {

// The options of an import from a folder of files.
struct TNBatchFileProfile {
    std::filesystem::path folder;
    bool includeEnclosedFolders = false;
    // Pictures, movies, sounds and PDFs; false: text files.
    bool picturesAndMovies = true;
    // Pictures and PDFs stored as references to their files.
    bool importByReference = false;

    // False, with nothing changed, when no folder is set or it is not there.
    bool GetFolderLocation(std::filesystem::path& out) const
    {
        std::error_code ec;
        if (folder.empty() || !std::filesystem::is_directory(folder, ec))
            return false;
        out = folder;
        return true;
    }
    void SetFolderLocation(const std::filesystem::path& path) { folder = path; }
    unistring GetFolderName() const
    {
        std::filesystem::path p = folder.filename().empty() ? folder.parent_path() : folder;
        return unistring::FromUTF8(p.filename().string());
    }
};

}
