#pragma once

#include "RapidApp/FolderItem.h"

#include <fstream>
#include <memory>
#include <string>

namespace RapidApp {

class TextOutputStream {
public:
    // Creates the file, replacing an existing one; null when that fails.
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& item);

    // Writes the text and a line feed.
    void WriteLine(const std::string& text);
    // False when anything written was lost.
    bool Close();

private:
    explicit TextOutputStream(std::ofstream out) : m_out(std::move(out)) {}
    std::ofstream m_out;
};

}
