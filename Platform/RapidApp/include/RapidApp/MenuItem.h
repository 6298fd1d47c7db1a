#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RapidApp {

// One item of the menu bar; "-" as text makes a separator. The ampersand
// marks the access key; the shortcut is written "Cmd+Q".
class MenuItem {
public:
    MenuItem(std::string name, std::string text, std::string shortcut = {})
        : m_name(std::move(name)), m_text(std::move(text)), m_shortcut(std::move(shortcut)) {}

    const std::string& Name() const { return m_name; }
    const std::string& Text() const { return m_text; }
    const std::string& Shortcut() const { return m_shortcut; }
    bool IsSeparator() const { return m_text == "-"; }
    bool Enabled() const { return true; }

    MenuItem& Append(std::string name, std::string text, std::string shortcut = {});
    const std::vector<std::unique_ptr<MenuItem>>& Children() const { return m_children; }
    // This item or one below it, by name; null when there is none.
    MenuItem* Find(const std::string& name);

    // What choosing the item does; empty for the toolkit's standard behaviour.
    std::function<void()> Action;

private:
    std::string m_name, m_text, m_shortcut;
    std::vector<std::unique_ptr<MenuItem>> m_children;
};

}
