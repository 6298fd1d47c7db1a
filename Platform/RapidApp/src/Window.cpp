/*
 * Passes a window's show and raise requests to the current application's backend; without an
 * application both do nothing. The constructor just stores title and size.
 */
#include "RapidApp/Window.h"

#include "RapidApp/Application.h"
#include "RapidApp/Backend.h"

namespace RapidApp {

Window::Window(std::string title, int width, int height)
    : m_title(std::move(title)), m_width(width), m_height(height)
{
}

Window::~Window() = default;

void Window::Show()
{
    if (auto* app = Application::Current())
        app->UI().ShowWindow(*this);
}

void Window::BringToFront()
{
    if (auto* app = Application::Current())
        app->UI().BringToFront(*this);
}

}
