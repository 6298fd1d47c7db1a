#pragma once

#include "dialogs/CTNPropertyPage.h"

#include <memory>

class CMacListCtrl;
class LayoutTriggerDialogModel;
class ScriptTriggerListData;
class TNDocWindow;
struct MacNMHDR;

// The Script Triggers page of Layout Setup: the layout's events with a
// check box each, and for the selected one its texts, its script and the
// modes it fires in. It edits the model; the sheet's owner applies it.
class LaySetupTriggerPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(LaySetupTriggerPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5033;
    enum Control : short { kList = 141, kEventName = 144, kEventDescription = 145, kSelectScript = 148,
        kScriptName = 149, kResultLabel = 150, kResultDescription = 151, kBrowseMode = 157, kFindMode = 158,
        kPreviewMode = 159 };

    LaySetupTriggerPage(TNDocWindow& window, LayoutTriggerDialogModel& model);
    ~LaySetupTriggerPage() override;

    bool OnInitDialog() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }

private:
    void InitListCtrl();
    int WidthOfWidestScriptText() const;
    void UpdateScriptTextCtl(int row);
    int SelectedRow() const;
    CMacListCtrl* List() const;

    void OnListSelChange();
    void OnListCheckChange();
    void OnListDblClick(MacNMHDR*, int64_t*);
    void OnSelectScript();
    void OnModeClick(int id, uint32_t flag);
    void OnBrowseModeClick() { OnModeClick(kBrowseMode, 1); }
    void OnFindModeClick() { OnModeClick(kFindMode, 2); }
    void OnPreviewModeClick() { OnModeClick(kPreviewMode, 4); }

    TNDocWindow& m_window;
    LayoutTriggerDialogModel& m_model;
    std::unique_ptr<ScriptTriggerListData> m_listData;
    int m_minScriptColumnWidth = 0;
};
