#include "RapidApp/TextOutputStream.h"

namespace RapidApp {

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& item)
{
    std::ofstream out(item.Path(), std::ios::binary | std::ios::trunc);
    if (!out)
        return nullptr;
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(out)));
}

void TextOutputStream::WriteLine(const std::string& text)
{
    m_out << text << '\n';
}

bool TextOutputStream::Close()
{
    m_out.flush();
    bool ok = static_cast<bool>(m_out);
    m_out.close();
    return ok && !m_out.fail();
}

}
