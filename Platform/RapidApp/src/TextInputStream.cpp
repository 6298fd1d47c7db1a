/*
 * Reads a regular file as one whole text. Open tests that the file can be read and passes on only
 * its path; ReadAll opens it again, so it returns the bytes of that moment, with line ends
 * untouched.
 */
#include "RapidApp/TextInputStream.h"

#include <fstream>
#include <sstream>

namespace RapidApp {

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& item)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(item.Path(), ec))
        return nullptr;
    std::ifstream probe(item.Path(), std::ios::binary);
    if (!probe)
        return nullptr;
    return std::unique_ptr<TextInputStream>(new TextInputStream(item.Path()));
}

std::string TextInputStream::ReadAll()
{
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}
