#pragma once

#include "RapidApp/Label.h"
#include "RapidApp/ListBox.h"
#include "RapidApp/ProgressBar.h"
#include "RapidApp/PushButton.h"
#include "RapidApp/RecordSet.h"
#include "RapidApp/Window.h"

#include "termfeed/TerminCsv.h"

#include <cstdint>
#include <string>

namespace RapidApp {
class FolderItem;
class ODBCDatabase;
}

// The tool's only window: one press of "Start" runs one transfer and quits.
class Termfeed : public RapidApp::Window {
public:
    // The single instance, created on first use.
    static Termfeed& Instance();

    int32_t FilterArt = 0;
    std::string Date1;
    std::string Date2;
    int32_t TherapeutID = 0;

    RapidApp::ListBox& ListBox1() { return m_listBox1; }
    RapidApp::PushButton& Datenuebertragen() { return m_datenuebertragen; }
    RapidApp::ProgressBar& ProgressBar1() { return m_progressBar1; }
    RapidApp::Label& Label1() { return m_label1; }
    RapidApp::MenuItem& MenuItemNamed(const std::string& name);

    void Datenuebertragen_Action();
    void ProgressBar1_Open();
    void SaveFeedback();
    void Termine2();
    void Abfrage();
    void Curpopulate2(RapidApp::RecordSet& records);

private:
    Termfeed();
    void BuildMenuBar();

    // Reads and parses "Termin.csv"; false with the problem when it cannot be decoded.
    bool ReadTermin(const RapidApp::FolderItem& file, TerminCsv::Result& result);
    bool ConnectDatabase(RapidApp::ODBCDatabase& db);
    void Quit();

    RapidApp::ListBox& m_listBox1;
    RapidApp::PushButton& m_datenuebertragen;
    RapidApp::ProgressBar& m_progressBar1;
    RapidApp::Label& m_label1;
    // A run ends by quitting; presses while it runs (a toolkit may deliver
    // them while a message box is up) start nothing.
    bool m_running = false;
};
