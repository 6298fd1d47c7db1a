#pragma once

#include "layoutmode/PropGroup.h"
#include "layoutmode/PropValueTypes.h"

#include <memory>
#include <string>
#include <vector>

class TNDocWindow;

// A document window's own properties: ruler units, grid, the file's value
// lists, the calculation validator and layout access, filled from the
// window; inspector edits of them go back to the window.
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
    void ApplyProperty(const Prop& prop);

    // The display name of ruler units (129/1256 + units).
    static Vireo::unistring GetRulerString(int16_t units);
    // One (key, name) pair per value list of the window's file, in the
    // catalogue's order.
    std::unique_ptr<CatalogMemberVectorValue> CreateValueListCatalogMemberVector() const;

    void Update(Vireo::NotificationSubject* subject, void* data) override;
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member);

    static std::vector<std::string>* sLifeLog;

private:
    class CatalogListener;
    void UpdateGridView();

    TNDocWindow& m_window;
    PropGroup m_props;
    std::unique_ptr<CatalogListener> m_catalogListener;
};
