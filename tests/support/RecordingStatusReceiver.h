/*
 * Every override ignores the model it is given and appends its own name without the "Update"
 * prefix to one shared log. The log therefore keeps the order of the calls and their repeats:
 * Layouts, MenuSet, Layouts makes three entries, and Count("Layouts") gives 2. Nothing here
 * empties the log, so a test that wants only later updates clears it first.
 */
#pragma once

#include "docwindow/IDocWindowStatusReceiver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tn::test {

// Notes each update a window's status model sends, by name.
class RecordingStatusReceiver : public IDocWindowStatusReceiver {
public:
    std::vector<std::string> log;
    // Compares whole names, so "Layouts" does not count "CurrentLayout". A misspelled name gives
    // 0, just like an update that was not sent.
    long Count(const std::string& name) const { return std::count(log.begin(), log.end(), name); }

    void UpdateUserMode(IDocWindowStatusModel*) override { log.push_back("UserMode"); }
    void UpdateMenuSet(IDocWindowStatusModel*) override { log.push_back("MenuSet"); }
    void UpdateShowHideButtons(IDocWindowStatusModel*) override { log.push_back("ShowHideButtons"); }
    void UpdateLayouts(IDocWindowStatusModel*) override { log.push_back("Layouts"); }
    void UpdateCurrentLayout(IDocWindowStatusModel*) override { log.push_back("CurrentLayout"); }
    void UpdateNavigationProperties(IDocWindowStatusModel*) override { log.push_back("NavigationProperties"); }
    void UpdateCurrentView(IDocWindowStatusModel*) override { log.push_back("CurrentView"); }
    void UpdateQuickFindProperties(IDocWindowStatusModel*) override { log.push_back("QuickFindProperties"); }
    void UpdateSavedFinds(IDocWindowStatusModel*) override { log.push_back("SavedFinds"); }
    void UpdateRecentFinds(IDocWindowStatusModel*) override { log.push_back("RecentFinds"); }
    void UpdateFontProperties(IDocWindowStatusModel*) override { log.push_back("FontProperties"); }
    void UpdateShapeProperties(IDocWindowStatusModel*) override { log.push_back("ShapeProperties"); }
    void UpdateScriptStatus(IDocWindowStatusModel*) override { log.push_back("ScriptStatus"); }
    void UpdateLayoutTool(IDocWindowStatusModel*) override { log.push_back("LayoutTool"); }
    void UpdateDeviceGuides(IDocWindowStatusModel*) override { log.push_back("DeviceGuides"); }
};

}
