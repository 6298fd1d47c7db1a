#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace RapidApp {

class Backend;
class Window;

struct FileType {
    std::string name;
    std::string macType;
    std::string extensions;
};

// The application object: picks the back end, opens the default window, runs
// the event loop until Quit.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // Runs until the program quits; returns the process's exit status.
    int Run();
    void Quit();

    void AddFileType(FileType type) { m_fileTypes.push_back(std::move(type)); }
    const std::vector<FileType>& FileTypes() const { return m_fileTypes; }

    Backend& UI() { return *m_backend; }

protected:
    virtual Window& DefaultWindow() = 0;

private:
    std::unique_ptr<Backend> m_backend;
    std::vector<FileType> m_fileTypes;
};

// A modal message box with one OK button.
void MsgBox(const std::string& text);

// The folder that holds the program (the headless back end may name another).
std::filesystem::path ProgramFolder();

}
