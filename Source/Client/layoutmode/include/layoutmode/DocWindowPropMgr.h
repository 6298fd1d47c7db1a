#pragma once

#include "layoutmode/PropGroup.h"

#include <string>
#include <vector>

class TNDocWindow;

// A document window's own properties: ruler units, grid and the file-wide
// data the inspector offers, filled from the window.
class DocWindowPropMgr : public Vireo::NotificationObserver {
public:
    explicit DocWindowPropMgr(TNDocWindow& window);
    ~DocWindowPropMgr() override;
    DocWindowPropMgr(const DocWindowPropMgr&) = delete;
    DocWindowPropMgr& operator=(const DocWindowPropMgr&) = delete;

    PropGroup& GetPropGroup() { return m_props; }
    void UpdateValues();
    // The window leaves the inspector's proxies.
    void StopUsingPropGroup();

    void Update(Vireo::NotificationSubject* subject, void* data) override;

    static std::vector<std::string>* sLifeLog;

private:
    TNDocWindow& m_window;
    PropGroup m_props;
};
