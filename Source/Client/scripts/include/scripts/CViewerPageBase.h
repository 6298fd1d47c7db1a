#pragma once

#include "framework/CMacPropertySheet.h"

#include <vector>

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
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr int kList = 113, kNoAccessText = 143, kLockButton = 121;
    static constexpr int16_t kNoAccessMessage = 2033;
    static constexpr int kLockedIcon = 5036, kUnlockedIcon = 5037;

    CViewerPageBase(unsigned templateId, ScriptRuntime& runtime);

    // The columns take the widths kept in the preferences.
    bool OnInitDialog() override;
    virtual bool HasAccess() = 0;
    // Redraws the page as the runtime does after a step.
    virtual void Invalidate() = 0;
    void UpdateLockButton();
    // "Dialogs\<template id>", the widths of the page's columns under
    // "Zero", "One", "Two".
    void SaveColumnWidths(XRegistry& registry);
    // Unlocked, asks for an account with full access to the page's file;
    // one already given is forgotten.
    void OnLockButton();
    CMacListCtrl* GetList() const;
    // Where the widths are kept: the application's preferences unless set.
    void SetRegistry(XRegistry* registry) { m_registry = registry; }
    XRegistry* GetRegistry() const { return m_registry; }
    ScriptRuntime& GetRuntime() const { return m_runtime; }

protected:
    virtual ViewerListDataSpec& GetListData() = 0;
    virtual void InsertColumns(CMacListCtrl& list) = 0;
    // The columns whose widths are kept, in key order.
    virtual std::vector<long> GetKeptColumns() const = 0;
    // The file whose access the page shows; null without one.
    virtual Vireo::TNFileUser* GetAccessFile() const = 0;
    // The list or the message, as access allows.
    void ShowListFor(bool access);
    // Full access to file, or an account with full access given for it.
    static bool HasFileAccess(const Vireo::TNFileUser* file);

private:
    ScriptRuntime& m_runtime;
    XRegistry* m_registry;
};
