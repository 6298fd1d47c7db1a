#pragma once

#include "framework/CMacPropertySheet.h"

#include <initializer_list>

class CMacListCtrl;
class ScriptRuntime;
class XRegistry;
class ViewerListDataSpec;
namespace Vireo {
class TNFileUser;
}

// What the two pages of the data viewer share: the list (113) or, without
// access, the message (143) in its place, the lock button (121) and the
// column widths kept in the preferences.
class CViewerPageBase : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(CViewerPageBase)
public:
    static constexpr int kList = 113, kNoAccessText = 143, kLockButton = 121;
    static constexpr int16_t kNoAccessMessage = 2033;
    static constexpr int kLockedIcon = 5036, kUnlockedIcon = 5037;

    CViewerPageBase(unsigned templateId, ScriptRuntime& runtime);

    bool OnInitDialog() override;
    virtual bool HasAccess() = 0;
    void UpdateLockButton();
    // "Dialogs\<template id>", the widths of the columns at the positions
    // under "Zero", "One", "Two".
    void SaveColumnWidths(XRegistry& registry, std::initializer_list<long> positions);
    CMacListCtrl* GetList() const;
    ScriptRuntime& GetRuntime() const { return m_runtime; }

protected:
    virtual ViewerListDataSpec& GetListData() = 0;
    virtual void InsertColumns(CMacListCtrl& list) = 0;
    // The list or the message, as access allows.
    void ShowListFor(bool access);
    // Full access to file, or, without it, the stored account's access.
    static bool HasFileAccess(const Vireo::TNFileUser* file);

private:
    ScriptRuntime& m_runtime;
};
