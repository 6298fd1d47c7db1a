#include "RapidApp/Application.h"

#include "RapidApp/Backend.h"
#include "RapidApp/Window.h"

#include "ExecutableFolder.h"

namespace RapidApp {

namespace {

Application* g_current = nullptr;

}

std::filesystem::path ExecutableFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

Application::Application() : m_backend(Backend::Make())
{
    g_current = this;
}

Application::~Application()
{
    if (g_current == this)
        g_current = nullptr;
}

Application* Application::Current() { return g_current; }

int Application::Run()
{
    DefaultWindow().Show();
    m_backend->Run(*this);
    return 0;
}

void Application::Quit() { m_backend->Quit(); }

void MsgBox(const std::string& text)
{
    if (auto* app = Application::Current())
        app->UI().MsgBox(text);
}

std::filesystem::path ProgramFolder()
{
    if (auto* app = Application::Current())
        return app->UI().ProgramFolder();
    return ExecutableFolder();
}

}
