#include "RapidApp/FolderItem.h"

#include "RapidApp/Application.h"
#include "RapidApp/Backend.h"

namespace RapidApp {

bool FolderItem::Exists() const
{
    std::error_code ec;
    return std::filesystem::exists(m_path, ec);
}

std::optional<FolderItem> FolderItem::Child(const std::string& name) const
{
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    return FolderItem(m_path / name);
}

int FolderItem::Launch() const
{
    if (auto* app = Application::Current())
        return app->UI().Launch(m_path);
    return 1;
}

}
