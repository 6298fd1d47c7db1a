#pragma once

#include "RapidApp/Control.h"
#include "RapidApp/MenuItem.h"

#include <memory>
#include <string>
#include <vector>

namespace RapidApp {

class Window {
public:
    Window(std::string title, int width, int height);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& Title() const { return m_title; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Resizable() const { return false; }

    const std::vector<std::unique_ptr<Control>>& Controls() const { return m_controls; }
    MenuItem& MenuBar() { return m_menuBar; }

    // Shows the window through the application's back end: the controls'
    // open events run, then the window waits for the user.
    void Show();
    void BringToFront();

protected:
    template<typename T>
    T& Add(std::string name, int left, int top, int width, int height)
    {
        auto control = std::make_unique<T>(std::move(name), left, top, width, height);
        T& ref = *control;
        m_controls.push_back(std::move(control));
        return ref;
    }

private:
    std::string m_title;
    int m_width, m_height;
    std::vector<std::unique_ptr<Control>> m_controls;
    MenuItem m_menuBar{"MenuBar1", ""};
};

}
