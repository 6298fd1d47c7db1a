#include "RapidApp/HeadlessBackend.h"

#include "RapidApp/Application.h"
#include "RapidApp/ProgressBar.h"
#include "RapidApp/PushButton.h"
#include "RapidApp/Window.h"

#include "ExecutableFolder.h"

#include <cstdlib>

namespace RapidApp {

HeadlessBackend::HeadlessBackend()
{
    const char* folder = std::getenv("RAPIDAPP_FOLDER");
    m_folder = folder && *folder ? std::filesystem::path(folder) : ExecutableFolder();
    if (const char* transcript = std::getenv("RAPIDAPP_TRANSCRIPT"); transcript && *transcript)
        m_transcript.open(transcript, std::ios::binary | std::ios::trunc);
    const char* script = std::getenv("RAPIDAPP_SCRIPT");
    if (!script || !*script)
        return;
    std::ifstream in(script, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto space = line.find(' ');
        std::string command = line.substr(0, space);
        std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        if (command == "press")
            m_presses.push_back(argument);
        else if (command == "answer")
            m_answers.push_back(argument);
        else if (command == "launch-result")
            m_launchResult = std::atoi(argument.c_str());
    }
}

std::string HeadlessBackend::Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

void HeadlessBackend::Record(const std::string& kind, const std::string& text)
{
    if (m_transcript.is_open())
        m_transcript << kind << '\t' << Escape(text) << '\n' << std::flush;
}

void HeadlessBackend::ShowWindow(Window& window)
{
    m_window = &window;
    Record("window", window.Title());
    for (const auto& control : window.Controls())
        control->Open();
}

void HeadlessBackend::BringToFront(Window& window) { Record("front", window.Title()); }

void HeadlessBackend::RefreshProgress(ProgressBar& bar)
{
    Record("progress", std::to_string(bar.Value()) + "/" + std::to_string(bar.Maximum()));
}

void HeadlessBackend::Run(Application&)
{
    for (const auto& name : m_presses) {
        if (m_quit || !m_window)
            break;
        for (const auto& control : m_window->Controls()) {
            auto* button = dynamic_cast<PushButton*>(control.get());
            if (button && button->Name() == name) {
                Record("press", name);
                button->Press();
            }
        }
    }
    if (!m_quit)
        Record("quit", "");
}

void HeadlessBackend::Quit()
{
    if (!m_quit)
        Record("quit", "");
    m_quit = true;
}

void HeadlessBackend::MsgBox(const std::string& text) { Record("msgbox", text); }

MessageDialog::Choice HeadlessBackend::Ask(const MessageDialog& dialog)
{
    Record("question", dialog.message + "\t" + dialog.explanation);
    std::string answer = dialog.actionCaption;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    Record("answer", answer);
    if (!dialog.alternateCaption.empty() && answer == dialog.alternateCaption)
        return MessageDialog::Choice::Alternate;
    if (!dialog.cancelCaption.empty() && answer == dialog.cancelCaption)
        return MessageDialog::Choice::Cancel;
    return MessageDialog::Choice::Action;
}

int HeadlessBackend::Launch(const std::filesystem::path& file)
{
    Record("launch", file.string());
    return m_launchResult;
}

}
