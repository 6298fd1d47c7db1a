#pragma once

#include <string>

namespace RapidApp {

// A control of a window, placed in points from the content's top-left corner.
class Control {
public:
    Control(std::string name, int left, int top, int width, int height)
        : m_name(std::move(name)), m_left(left), m_top(top), m_width(width), m_height(height) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return m_name; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    // Called once as the window opens, after every control exists.
    virtual void Open() {}

private:
    std::string m_name;
    int m_left, m_top, m_width, m_height;
    bool m_visible = true;
};

}
