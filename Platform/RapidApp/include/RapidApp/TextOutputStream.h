#pragma once

#include "RapidApp/FolderItem.h"

#include <memory>
#include <string>

namespace Vireo {
class ReplacingFile;
}

namespace RapidApp {

// A text file written beside the one it replaces: the old file, if any,
// stays as it was until Close has put the whole new one in its place.
class TextOutputStream {
public:
    // Null when the new file cannot be started.
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& item);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // Writes the text and a line feed.
    void WriteLine(const std::string& text);
    // False when anything written was lost; the old file is then kept.
    bool Close();

private:
    explicit TextOutputStream(std::unique_ptr<Vireo::ReplacingFile> out);
    bool Flush();

    std::unique_ptr<Vireo::ReplacingFile> m_out;
    std::string m_pending;
    bool m_failed = false;
};

}
