/*
 * Ties one window to one CalcModel: the model fills the panels, the handlers take clicks and
 * pop-up choices, and the formula and the bottom panel's values go back to the model. The text
 * view, split view, font panel and the two lists reach it through the interfaces it inherits. View
 * pointers and the model start out null, so the outlets must be found and a model set before
 * anything is filled. Opening and cancelling have timer slots of their own, and a pending request
 * must not outlive the controller.
 */
#pragma once

#include "calc/CalcTextViewDelegate.h"
#include "calc/CalcViewStringSettingProtocol.h"

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSFontPanel.h"
#include "AppKit/NSSplitView.h"

#include <cstdint>
#include <vector>

class CalcDialogRepetitionFormatter;
class CalcModel;
class CalcTextView;
class CDFieldsOutlineViewController;
class CDFunctionsOutlineViewController;
class NSButton;
class NSPopUpButton;
class NSStaticText;
class NSTextField;
class NSTimer;
class NSView;
class SEScriptEditorCalcModelAdapter;

// The calculation dialog's window: the context pop-up and preamble on top,
// the table pop-up and field list, the formula with its operator buttons,
// the function list, and a bottom panel chosen by the dialog type. OK
// keeps the dialog open until the model accepts the formula.
class CalcDialogControllerMac : public TNDialogControllerMac,
                                public CalcTextViewDelegate,
                                public CalcViewStringSettingProtocol,
                                public NSSplitViewDelegate,
                                public NSFontPanel::Delegate {
    NS_DECLARE_CLASS(CalcDialogControllerMac)
public:
    // Views of the nib "CalcDialog" by tag. The operator buttons carry the
    // operator's number (0 to 18) inside the operator box.
    enum : NSInteger {
        kPreambleTag = 10,
        kContextPopupTag = 11,
        kRightPanelToggleTag = 12,
        kFontButtonTag = 26,
        kPanelsSplitViewTag = 17,
        kLeftPanelTag = 18,
        kLeftPanelParentTag = 19,
        kTablesFieldsPanelTag = 20,
        kTablesPopupTag = 21,
        kFieldsListTag = 22,
        kFieldsSearchTag = 23,
        kFieldsSortTag = 24,
        kMiddlePanelTag = 30,
        kFormulaTag = 31,
        // Operator buttons must be looked up inside this box, not from the window: their numbers
        // overlap the tags above. Operator 17, for instance, has the same number as
        // kPanelsSplitViewTag, and 10 the same as kPreambleTag.
        kOperatorsTag = 32,
        kRightPanelTag = 40,
        kFunctionsListTag = 41,
        kFunctionsSearchTag = 42,
        kFunctionsSortTag = 43,
        kBottomPanelParentTag = 50,
        kBottomPanelScriptingTag = 51,
        kBottomPanelSchemaTag = 52,
        kBottomPanelValidationTag = 53,
        kBottomPanelAutoEnterTag = 54,
        // Inside the bottom panels; each panel numbers its own from its base.
        kResultTypeTextOffset = 10,
        // An offset is not a tag by itself: 11 here is also kContextPopupTag, so it has to go
        // through BottomPanelView, which looks in the installed panel.
        kBooleanExplainOffset = 11,
        kPrivilegesExplainOffset = 12,
        kCheckBoxOffset = 13,
        // From here on the values are full tags again, not offsets.
        kResultTypePopupTag = 60,
        kRepetitionsTag = 61,
        kStorageOptionsTag = 62,
    };
    static constexpr int kBooleanDataType = 7;
    static constexpr double kDelayedCancel = 0.05;
    // The panels' layout, in points.
    static constexpr double kDivider0Minimum = 223;
    // The sum of kDivider0Minimum and kMiddlePanelMinimum, 223 + 410 = 633: with the first divider
    // at its leftmost place the middle panel still gets its full minimum. Change the three
    // together.
    static constexpr double kDivider1Minimum = 633;
    static constexpr double kMiddlePanelMinimum = 410;
    static constexpr double kRightPanelMinimum = 245;
    static constexpr double kSearchFieldMinimum = 45;
    static constexpr double kSearchFieldRightMargin = 24;

    CalcDialogControllerMac();
    // Defined out of line, so that the NSRef members are released where the classes only declared
    // above are complete.
    ~CalcDialogControllerMac() override;

    // The void pointer carries no type, so the caller must pass the address of the CalcModel
    // object itself; a pointer to something else would be accepted without a diagnostic.
    void setModel(void* model) override;
    CalcModel* dataModel() const { return mDataModel; }
    void HandleUpdate();
    Vireo::unistring helpContextID() const override;
    void windowDidLoad() override;
    // Takes no arguments, as does DoCancel, so that both fit the request parameter of
    // RequestAfterDelay.
    void onDialogInit();

    // What the dialog type allows.
    bool ContextTablePopupAppropriate() const;
    bool TablesForFieldsPopupAppropriate() const;
    bool ReturnTypePopupAppropriate() const;
    bool RepetitionsAppropriate() const;
    bool StorageOptionsButtonAppropriate() const;
    // No dialog type leaves the function list out; whether it is seen depends only on the right
    // panel being open.
    bool FunctionsListAppropriate() const { return true; }

    // Filling the window from the model.
    void SyncAllToModel();
    void SyncTopPanelToModel();
    void SyncLeftPanelToModel();
    void SyncRightPanelToModel();
    void SyncBottomPanelToModel();
    void SyncMiddlePanelToModel();
    // Runs against its neighbours: here the panel is the source and the model receives the values.
    void SyncModelToBottomPanel();
    void GetContextTableList();
    void GetTablesForFieldsList();
    // The field list shows the table chosen in the table pop-up, so that pop-up has to be filled
    // and its choice settled first.
    void GetFieldsFromTableList();
    void ReloadFunctionsList();

    // Actions.
    void OnOperatorClick(NSObject* sender);
    void OnContextTablePopupChanged(NSObject* sender);
    void OnTablesFieldsPopupChanged(NSObject* sender);
    void OnTablesFieldsManageSelected(NSObject* sender);
    // Setting the ordering on the list's controller merely stores the number. The rows keep their
    // old order until the list is reloaded; the same holds for the function list below.
    void OnTablesFieldsSortSelect(NSObject* sender);
    void OnFunctionsSortSelect(NSObject* sender);
    void OnResultTypePopupChanged(NSObject* sender);
    void OnStorageOptionsClicked(NSObject* sender);
    void OnToggleRightPanelButton(NSObject* sender);
    void OnOK(NSObject* sender);
    void OnCancel(NSObject* sender);
    void DoCancel();

    // The formula's font: the shared font panel opens on it and works while
    // the dialog runs; its choice becomes the formula's and the completion
    // list's font, kept for later dialogs.
    void showFontPanel(NSObject* sender = nullptr);
    void changeFont(NSObject* sender);
    NSUInteger validModesForFontPanel(NSFontPanel& panel) override;

    // The formula between the text view and the model.
    bool SetCalcValue();
    void GetCalcEditState();
    void SetCalcEditState();
    // Takes a start and a length, not an end: start 4 and size 3 cover positions 4, 5 and 6. Size
    // 0 places the insertion point without selecting anything.
    void SetCalcEditSelectionWithSize(uint32_t start, uint32_t size);
    // The list controllers hold this object only as a CalcViewStringSettingProtocol, so they can
    // update the formula without knowing the dialog class.
    void SetStringAndSelectedRangeWithModel(NSTextView* textView, CalcModel* model) override;
    // Static, so it works on the passed text alone and needs neither a window nor a model.
    static Vireo::unistring CleanEditString(const Vireo::unistring& text);
    Vireo::unistring GetCleanCalcFormulaFromEdit() const;

    // The right panel (the function list) hidden or shown.
    bool IsRightPanelHidden();
    void UpdateRightPanelToggleButton();
    void SaveSplitViewDividers();
    void RestoreSplitViewDividers();
    void FixUpRightPanelSearchField();

    // The split view of the three panels.
    bool splitViewCanCollapseSubview(NSSplitView& splitView, NSView* subview) override;
    bool splitViewShouldCollapseSubviewForDoubleClickOnDividerAtIndex(NSSplitView& splitView, NSView* subview,
        NSInteger index) override;
    // The index counts dividers, not panels: 0 lies between the left and middle panels, 1 between
    // the middle and right ones. The result is a position in the split view, not a panel width.
    double splitViewConstrainMinCoordinateOfSubviewAt(NSSplitView& splitView, double proposed, NSInteger index) override;
    double splitViewConstrainMaxCoordinateOfSubviewAt(NSSplitView& splitView, double proposed, NSInteger index) override;
    bool splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, CGSize oldSize) override;
    void splitViewDidResizeSubviews(NSSplitView& splitView) override;

    // The text view's delegate.
    bool textViewShouldChangeTextInRangesReplacementStrings(NSTextView& textView, const std::vector<NSRange>& ranges,
        const std::vector<std::u16string>& strings) override;
    void textDidChange(NSTextView& textView) override;
    void textViewDidChangeSelection(NSTextView& textView, NSRange oldRange) override;
    // True means the command was handled here, and the text view then skips its own action for it.
    bool textViewDoCommandBySelector(NSTextView& textView, SEL command) override;
    SETypeAheadWindowController::Entries textViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        NSTextView& textView, NSRange partialWordRange, NSInteger& index) override;
    void textDidEndEditingWithSelectedCompletionIndex(NSTextView& textView, NSInteger selectedIndex) override;

    // The window's parts, for the dialog's own use and its tests.
    CalcTextView* calcFormulaEdit() const { return mCalcFormulaEdit; }
    // Borrowed pointer: the dialog keeps the reference, so don't hold on to it beyond the dialog's
    // life.
    CDFieldsOutlineViewController* fieldsListController() const { return mFieldsListController.get(); }
    CDFunctionsOutlineViewController* functionsListController() const { return mFunctionsListController.get(); }
    NSPopUpButton* contextTablePopUpButton() const { return mContextTablePopUpButton; }
    NSPopUpButton* tablesFieldsPopUpButton() const { return mTablesFieldsPopUpButton; }
    NSView* bottomPanelSubView() const { return mBottomPanelSubView; }
    NSView* leftPanel() const { return mLeftPanel; }
    NSView* middlePanel() const { return mMiddlePanel; }
    NSView* rightPanel() const { return mRightPanel; }
    NSSplitView* panelsSplitView() const { return mLeftMiddleRightPanelsGroup; }
    NSButton* rightPanelToggleButton() const { return mRightPanelToggleButton; }
    int32_t tablesManageItemIndex() const { return mTablesManageItemIndex; }
    bool contextTablePopupVisible() const { return mContextTablePopupVisible; }
    bool contextTablePopupEnabled() const { return mContextTablePopupEnabled; }
    const Vireo::unistring& scriptingCalcResultTypeText() const { return mScriptingCalcResultTypeText; }
    bool scriptingCalcBooleanExplainHidden() const { return mScriptingCalcBooleanExplainHidden; }
    bool privilegesCalcBooleanExplainHidden() const { return mPrivilegesCalcBooleanExplainHidden; }
    bool schemaCalcDontEvaluateIfAllEmpty() const { return mSchemaCalcDontEvaluateIfAllEmpty; }

private:
    // Has to run before any Sync method, because the view pointers below are null until then.
    void FindOutlets();
    void ClearLeftPanel();
    void ClearBottomPanel();
    NSView* BottomPanelForDialogType() const;
    // Shows the bound values in the installed bottom panel, and reads the
    // check box back.
    void ShowBottomPanelValues();
    // The check box is the one bound value that the user can alter, so the member may be out of
    // date until this has run.
    void ReadBottomPanelCheckBox();
    NSView* BottomPanelView(NSInteger offset) const;
    void CloseCompletionList();
    // A timer left pending would call a member function on a destroyed controller.
    void CancelDelayedRequests();
    // The slot is passed by reference so that the timer stays reachable for cancelling.
    void RequestAfterDelay(NSRef<NSTimer>& slot, double delay, void (CalcDialogControllerMac::*request)());
    int DialogType() const;

    CalcModel* mDataModel = nullptr;
    NSRef<SEScriptEditorCalcModelAdapter> mCalcEditAdapter;
    NSPopUpButton* mContextTablePopUpButton = nullptr;
    NSButton* mRightPanelToggleButton = nullptr;
    NSSplitView* mLeftMiddleRightPanelsGroup = nullptr;
    NSView* mLeftPanel = nullptr;
    NSView* mMiddlePanel = nullptr;
    NSView* mRightPanel = nullptr;
    NSView* mBottomPanelParent = nullptr;
    // Points to the installed one of the four panels below, or is null; it is not a fifth view.
    NSView* mBottomPanelSubView = nullptr;
    NSView* mBottomPanel_Scripting = nullptr;
    NSView* mBottomPanel_Schema = nullptr;
    NSView* mBottomPanel_ValidationCalc = nullptr;
    NSView* mBottomPanel_AutoEnterCalc = nullptr;
    NSView* mLeftPanelParent = nullptr;
    NSView* mLeftPanelSubView = nullptr;
    NSView* mLeftPanel_TablesFields = nullptr;
    NSPopUpButton* mTablesFieldsPopUpButton = nullptr;
    // No menu item has index -1, so this means there is no such item. A pop-up with nothing
    // selected also reports -1, so equal indexes alone don't prove that the item was chosen.
    int32_t mTablesManageItemIndex = -1;
    NSRef<CDFieldsOutlineViewController> mFieldsListController;
    CalcTextView* mCalcFormulaEdit = nullptr;
    NSView* mMiddlePanelOperatorsButtonsBackground = nullptr;
    // Starts at the value of kRightPanelMinimum, so there is a usable width even before one has
    // been recorded.
    double mRightPanelLastVisibleSize = 245;
    NSRef<CDFunctionsOutlineViewController> mFunctionsListController;
    CGPoint mRightPanelSearchFrameMasterOrigin {};
    NSPopUpButton* mFieldsSortPopUpButton = nullptr;
    NSPopUpButton* mFunctionsSortPopUpButton = nullptr;
    NSPopUpButton* mSchemaCalcResultTypePopUpButton = nullptr;
    NSTextField* mSchemaCalcRepetitionsEdit = nullptr;
    NSRef<CalcDialogRepetitionFormatter> mSchemaCalcRepetitionsFormatter;
    bool mDialogJustOpeningResizeHack = true;
    bool mDialogCancelOperationHack = false;

    Vireo::unistring mPreambleText;
    bool mContextTablePopupVisible = false;
    bool mContextTablePopupEnabled = false;
    std::vector<Vireo::unistring> mContextTablePopupArray;
    Vireo::unistring mScriptingCalcResultTypeText;
    // Plain members: changing one leaves the window as it was until ShowBottomPanelValues runs.
    bool mScriptingCalcBooleanExplainHidden = true;
    bool mPrivilegesCalcBooleanExplainHidden = true;
    std::vector<Vireo::unistring> mSchemaCalcResultTypePopupArray;
    bool mSchemaCalcDontEvaluateIfAllEmpty = false;

    NSRef<NSTimer> mDialogInitRequest;
    NSRef<NSTimer> mCancelRequest;
};
