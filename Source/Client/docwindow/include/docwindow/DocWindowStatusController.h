#pragma once

#include "docwindow/IDocWindowStatusController.h"

#include <map>
#include <string>
#include <vector>

class TNDocWindow;

// The controller of a window's status toolbar. Enabling answers are cached;
// those given while a script runs stay until it has stopped, then each is
// computed once more.
class DocWindowStatusController : public IDocWindowStatusController {
public:
    explicit DocWindowStatusController(TNDocWindow& window);
    ~DocWindowStatusController() override;
    DocWindowStatusController(const DocWindowStatusController&) = delete;
    DocWindowStatusController& operator=(const DocWindowStatusController&) = delete;

    bool Attach(IDocWindowStatusControllerReceiver* receiver) override;
    bool Detach(IDocWindowStatusControllerReceiver* receiver) override;
    bool PerformCommand(uint32_t command) override;
    bool IsCommandEnabled(uint32_t command) override;
    void FlushCommandEnabled(uint32_t command) override;
    bool AllowMouseWheel() const override;
    void ScriptContinue() override;
    bool AllowScriptContinue() const override { return IsFrontmostWindow(); }
    bool AllowSaveLayout() const override;
    bool AllowRevertLayout() const override { return AllowSaveLayout(); }
    void DisplayPopupMenu(int16_t menuID, const Vireo::CoordPoint& point) override;
    void DisplayCleanMenu(int16_t menuID, const Vireo::CoordPoint& point) override;
    void DisplayCleanMenu(XMenu* menu, const Vireo::CoordPoint& point) override { ShowPopup(menu, point); }
    XMenu* CreateFindMenu() override;
    XMenu* CreateSavedFindsMenu() override;
    XMenu* CreateLayoutsMenu() override;
    XMenu* CreateCloudMenu() override;
    void DisplayLayoutsMenu(const Vireo::CoordPoint& point, int16_t minimumWidth) override;
    void DisplayFindMenu(const Vireo::CoordPoint& point) override;
    void DisplaySavedFindsMenu(const Vireo::CoordPoint& point) override;
    void DisplayOperatorsMenu(const Vireo::CoordPoint& point) override;
    bool AllowAnyPopup() const override { return IsFrontmostWindow(); }
    void CommandEnablingChanged() override;
    void NavCommandEnablingChanged() override;
    bool KeyboardEnabled() const override;
    bool PerformQuickFind() override;
    void DisplayDeviceGuideMenu(const Vireo::CoordPoint& point) override { ShowPopup(CreateDeviceGuideMenu(), point); }
    XMenu* CreateDeviceGuideMenu() override;
    void DoFieldTool(const Vireo::CoordPoint& point) override;
    void DoPartTool(const Vireo::CoordPoint& point, const Vireo::CoordPoint& unused) override;

    // The find operators of list 329 as a menu of indexed group 5.
    static XMenu* BuildOperatorsMenu(int16_t menuID);
    // The application is in front, the window is its main window and not
    // in a modal state.
    bool IsFrontmostWindow() const;

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    bool ComputeEnabled(uint32_t command) const;
    void ShowPopup(XMenu* menu, const Vireo::CoordPoint& point);

    TNDocWindow& m_window;
    IDocWindowStatusControllerReceiver* m_receiver = nullptr;
    std::map<uint32_t, bool> m_enabled;
    // True where the cached answer was computed with no script running.
    std::map<uint32_t, bool> m_stable;
};
