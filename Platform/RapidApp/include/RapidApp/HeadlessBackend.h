#pragma once

#include "RapidApp/Backend.h"

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace RapidApp {

// The scripted back end for tests and for machines without a display.
// Environment:
//   RAPIDAPP_FOLDER      the folder that stands for the program's folder
//   RAPIDAPP_SCRIPT      a file of commands, one a line:
//                          press <control name>   presses a push button
//                          answer <caption>       the next question's answer
//                          launch-result <n>      what launching reports
//   RAPIDAPP_TRANSCRIPT  a file that receives one line per event:
//                          <kind> TAB <text>, text with \\, \r, \n, \t escaped
// A question without a scripted answer takes its action (default) button.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    void ShowWindow(Window& window) override;
    void BringToFront(Window& window) override;
    void RefreshProgress(ProgressBar& bar) override;
    void Run(Application& app) override;
    void Quit() override;
    void MsgBox(const std::string& text) override;
    MessageDialog::Choice Ask(const MessageDialog& dialog) override;
    int Launch(const std::filesystem::path& file) override;
    std::filesystem::path ProgramFolder() override { return m_folder; }

    static std::string Escape(const std::string& text);

private:
    void Record(const std::string& kind, const std::string& text);

    std::filesystem::path m_folder;
    std::vector<std::string> m_presses;
    std::deque<std::string> m_answers;
    int m_launchResult = 0;
    std::ofstream m_transcript;
    Window* m_window = nullptr;
    bool m_quit = false;
};

}
