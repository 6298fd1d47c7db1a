#pragma once

#include "RapidApp/MessageDialog.h"

#include <filesystem>
#include <memory>
#include <string>

namespace RapidApp {

class Application;
class ProgressBar;
class Window;

// What a toolkit does for the framework. RAPIDAPP_BACKEND chooses "gtk" or
// "headless"; without it the GTK back end is used when a display is set.
class Backend {
public:
    virtual ~Backend() = default;

    virtual void ShowWindow(Window& window) = 0;
    virtual void BringToFront(Window& window) = 0;
    virtual void RefreshProgress(ProgressBar& bar) = 0;
    virtual void Run(Application& app) = 0;
    virtual void Quit() = 0;
    virtual void MsgBox(const std::string& text) = 0;
    virtual MessageDialog::Choice Ask(const MessageDialog& dialog) = 0;
    // Opens the file with its associated program; 0 or the platform's error number.
    virtual int Launch(const std::filesystem::path& file) = 0;
    virtual std::filesystem::path ProgramFolder() = 0;

    static std::unique_ptr<Backend> Make();
};

std::unique_ptr<Backend> MakeGtkBackend();

}
