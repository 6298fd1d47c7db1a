#pragma once

#include "RapidApp/FolderItem.h"

#include <memory>
#include <string>

namespace RapidApp {

class TextInputStream {
public:
    // Null when the file cannot be opened for reading.
    static std::unique_ptr<TextInputStream> Open(const FolderItem& item);

    // The whole content as bytes; the caller decodes it.
    std::string ReadAll();
    void Close() {}

private:
    explicit TextInputStream(std::filesystem::path path) : m_path(std::move(path)) {}
    std::filesystem::path m_path;
};

}
