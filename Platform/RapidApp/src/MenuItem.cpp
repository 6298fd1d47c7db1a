#include "RapidApp/MenuItem.h"

namespace RapidApp {

MenuItem& MenuItem::Append(std::string name, std::string text, std::string shortcut)
{
    m_children.push_back(std::make_unique<MenuItem>(std::move(name), std::move(text), std::move(shortcut)));
    return *m_children.back();
}

MenuItem* MenuItem::Find(const std::string& name)
{
    if (m_name == name)
        return this;
    for (auto& child : m_children) {
        if (auto* found = child->Find(name))
            return found;
    }
    return nullptr;
}

}
