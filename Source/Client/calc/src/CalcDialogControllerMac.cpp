/*
 * Runs the formula dialog: it connects the model with the formula text view, the fields and
 * functions lists and the panels around them. The model does the editing, so an operation copies
 * text and selection into it with GetCalcEditState, lets it change them and copies them back with
 * SetCalcEditState. setModel has to come before windowDidLoad, which finds the views by tag, wires
 * them and fills them; onDialogInit follows from the run loop. The number from DialogType decides
 * which popups and panels appear. OK writes the views into the model and saves, while Cancel
 * reverts the model.
 */
#include "calc/CalcDialogControllerMac.h"

#include "calc/CDFieldsOutlineViewController.h"
#include "calc/CDFunctionsOutlineViewController.h"
#include "cocoa/TNOutlineView.h"
#include "calc/CDSearchField.h"
#include "calc/CalcDialogRepetitionFormatter.h"
#include "calc/CalcModel.h"
#include "calc/CalcTextView.h"
#include "calc/NativeScriptError.h"
#include "calc/SEScriptEditorCalcModelAdapter.h"

#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSFontManager.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <cstdio>

namespace {

// windowDidLoad hands these selectors to the controls as strings, so a name changed here has to
// change there as well.
void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("OnOK:"), &CalcDialogControllerMac::OnOK);
    cls.addMethod(SEL("OnCancel:"), &CalcDialogControllerMac::OnCancel);
    cls.addMethod(SEL("OnOperatorClick:"), &CalcDialogControllerMac::OnOperatorClick);
    cls.addMethod(SEL("OnContextTablePopupChanged:"), &CalcDialogControllerMac::OnContextTablePopupChanged);
    cls.addMethod(SEL("OnTablesFieldsPopupChanged:"), &CalcDialogControllerMac::OnTablesFieldsPopupChanged);
    cls.addMethod(SEL("OnTablesFieldsManageSelected:"), &CalcDialogControllerMac::OnTablesFieldsManageSelected);
    cls.addMethod(SEL("OnTablesFieldsSortSelect:"), &CalcDialogControllerMac::OnTablesFieldsSortSelect);
    cls.addMethod(SEL("OnFunctionsSortSelect:"), &CalcDialogControllerMac::OnFunctionsSortSelect);
    cls.addMethod(SEL("OnResultTypePopupChanged:"), &CalcDialogControllerMac::OnResultTypePopupChanged);
    cls.addMethod(SEL("OnStorageOptionsClicked:"), &CalcDialogControllerMac::OnStorageOptionsClicked);
    cls.addMethod(SEL("OnToggleRightPanelButton:"), &CalcDialogControllerMac::OnToggleRightPanelButton);
    cls.addMethod(SEL("showFontPanel:"), &CalcDialogControllerMac::showFontPanel);
    cls.addMethod(SEL("changeFont:"), &CalcDialogControllerMac::changeFont);
}

constexpr int16_t kStrings = 329;
constexpr int16_t kFieldOrderingFirst = 2351; // four orderings, values 1 to 4
constexpr int16_t kFunctionsByNameString = 2355;
constexpr int16_t kFunctionsByTypeString = 2356;
constexpr int kFunctionFilterCount = 20;
constexpr char kDivider0Key[] = "CalcDialogControllerMac NSSplitView Divider 0";
constexpr char kDivider1Key[] = "CalcDialogControllerMac NSSplitView Divider 1";

// Gives null for a null root and for a view of another class, so each outlet found this way has to
// be tested before use.
template <typename T>
T* ViewWithTag(NSView* root, NSInteger tag)
{
    return root ? NSDynamicCast<T>(root->viewWithTag(tag)) : nullptr;
}

void SetControl(NSView* view, NSObject* target, SEL action)
{
    // Views that aren't controls are passed over, so callers can hand in an outlet that was not
    // found or every subview of a panel.
    if (auto* control = NSDynamicCast<NSControl>(view)) {
        control->setTarget(target);
        control->setAction(action);
    }
}

Vireo::unistring FromText(const std::u16string& text)
{
    return Vireo::unistring(text);
}

// The views of the window that take the focus, in the order Tab visits them.
void CollectKeyViews(NSView* view, std::vector<NSView*>& out)
{
    // A hidden view cuts off everything below it, which keeps the controls of panels not in use
    // out of the Tab order.
    if (!view || view->isHidden())
        return;
    if (view->acceptsFirstResponder())
        out.push_back(view);
    for (const NSRef<NSView>& sub : view->subviews())
        CollectKeyViews(sub.get(), out);
}

void SelectKeyView(NSWindow* window, NSView* from, bool forward)
{
    if (!window)
        return;
    std::vector<NSView*> views;
    CollectKeyViews(window->contentView(), views);
    if (views.size() < 2)
        return;
    auto at = std::find(views.begin(), views.end(), from);
    // A view that isn't in the list counts as the first one.
    size_t index = at == views.end() ? 0 : size_t(at - views.begin());
    // Wraps at both ends. With five views, forward from 4 gives (4 + 1) % 5 = 0 and back from 0
    // gives (0 + 5 - 1) % 5 = 4; adding the size first keeps the unsigned value from going below
    // zero.
    size_t next = forward ? (index + 1) % views.size() : (index + views.size() - 1) % views.size();
    window->makeFirstResponder(views[next]);
}

// A modal run stopped from a timer ends at the next event: post one.
void WakeModalRun()
{
    NSApplication::sharedApplication().postEvent(
        NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, NSClock::Current().now(), 0, 0, 0, 0), false);
}

// Writes the form ParsePoint reads, such as "{240, 0}". %g keeps six significant digits, so
// 1234.567 is stored as 1234.57.
std::string PointString(double x, double y)
{
    char text[64];
    std::snprintf(text, sizeof text, "{%g, %g}", x, y);
    return text;
}

bool ParsePoint(const std::string& text, double& x, double& y)
{
    // Both numbers have to be read; on false, x and y may be partly written and should not be
    // used.
    return std::sscanf(text.c_str(), "{%lf, %lf}", &x, &y) == 2;
}

}

NS_DEFINE_CLASS_FACTORY(CalcDialogControllerMac, TNDialogControllerMac, AddActions)

CalcDialogControllerMac::CalcDialogControllerMac() = default;

CalcDialogControllerMac::~CalcDialogControllerMac()
{
    // The timers' callbacks hold a bare pointer to this controller, so pending ones must not
    // outlive it.
    CancelDelayedRequests();
    NSFontManager& fonts = NSFontManager::sharedFontManager();
    // The font manager and font panel are shared by the whole application and live on after the
    // dialog. They are released only if they still point here, since something else may have taken
    // them over.
    if (fonts.target() == this)
        fonts.setTarget(nullptr);
    if (NSFontPanel::sharedFontPanelExists() && NSFontPanel::sharedFontPanel()->delegate() == this) {
        NSFontPanel* panel = NSFontPanel::sharedFontPanel();
        panel->setDelegate(nullptr);
        panel->setWorksWhenModal(false);
        panel->orderOut(nullptr);
    }
    if (mLeftMiddleRightPanelsGroup)
        mLeftMiddleRightPanelsGroup->setDelegate(nullptr);
    if (mCalcFormulaEdit) {
        mCalcFormulaEdit->cleanup();
        mCalcFormulaEdit->setDelegate(nullptr);
    }
    for (CDBaseOutlineViewController* list :
        { static_cast<CDBaseOutlineViewController*>(mFieldsListController.get()),
            static_cast<CDBaseOutlineViewController*>(mFunctionsListController.get()) }) {
        // The lists exist only once windowDidLoad has run. They are cut off from the model and
        // from this controller, in case someone else still holds them.
        if (list) {
            list->setDelegateForCalc(nullptr);
            list->setModel(nullptr);
        }
    }
    mDataModel = nullptr;
}

void CalcDialogControllerMac::setModel(void* model)
{
    // The pointer must have been an ICalculationModel* when it became void*, because the
    // static_cast can't adjust any other address. A model that isn't a CalcModel ends up as null,
    // and the dialog then runs without one.
    mDataModel = dynamic_cast<CalcModel*>(static_cast<ICalculationModel*>(model));
    mCalcEditAdapter = NSMake<SEScriptEditorCalcModelAdapter>(mDataModel);
}

// The fields list goes back to its top row, while the functions list reloads without that scroll.
void CalcDialogControllerMac::HandleUpdate()
{
    if (mFieldsListController)
        mFieldsListController->ReloadFromModel();
    if (mFunctionsListController)
        mFunctionsListController->reloadModel();
}

Vireo::unistring CalcDialogControllerMac::helpContextID() const
{
    return mDataModel ? mDataModel->HelpContextID() : Vireo::unistring();
}

int CalcDialogControllerMac::DialogType() const
{
    // With no model, -1 fails each of the type tests below, so they need no null check of their
    // own.
    return mDataModel ? mDataModel->GetDialogType() : -1;
}

bool CalcDialogControllerMac::ContextTablePopupAppropriate() const
{
    int type = DialogType();
    // Types 0 and 5 go without the popup.
    return (type >= 1 && type <= 4) || type == 6;
}

bool CalcDialogControllerMac::TablesForFieldsPopupAppropriate() const
{
    int type = DialogType();
    return type >= 0 && type <= 6;
}

bool CalcDialogControllerMac::ReturnTypePopupAppropriate() const
{
    return DialogType() == 1;
}

bool CalcDialogControllerMac::RepetitionsAppropriate() const
{
    return DialogType() == 1;
}

bool CalcDialogControllerMac::StorageOptionsButtonAppropriate() const
{
    return DialogType() == 1;
}

// Any outlet may come back null. Call this before the panels are filled, since it hides them all.
void CalcDialogControllerMac::FindOutlets()
{
    NSView* content = window() ? window()->contentView() : nullptr;
    mContextTablePopUpButton = ViewWithTag<NSPopUpButton>(content, kContextPopupTag);
    mRightPanelToggleButton = ViewWithTag<NSButton>(content, kRightPanelToggleTag);
    mLeftMiddleRightPanelsGroup = ViewWithTag<NSSplitView>(content, kPanelsSplitViewTag);
    mLeftPanel = ViewWithTag<NSView>(content, kLeftPanelTag);
    mLeftPanelParent = ViewWithTag<NSView>(content, kLeftPanelParentTag);
    mLeftPanel_TablesFields = ViewWithTag<NSView>(content, kTablesFieldsPanelTag);
    mTablesFieldsPopUpButton = ViewWithTag<NSPopUpButton>(content, kTablesPopupTag);
    mFieldsSortPopUpButton = ViewWithTag<NSPopUpButton>(content, kFieldsSortTag);
    mMiddlePanel = ViewWithTag<NSView>(content, kMiddlePanelTag);
    mCalcFormulaEdit = ViewWithTag<CalcTextView>(content, kFormulaTag);
    mMiddlePanelOperatorsButtonsBackground = ViewWithTag<NSView>(content, kOperatorsTag);
    mRightPanel = ViewWithTag<NSView>(content, kRightPanelTag);
    mFunctionsSortPopUpButton = ViewWithTag<NSPopUpButton>(content, kFunctionsSortTag);
    mBottomPanelParent = ViewWithTag<NSView>(content, kBottomPanelParentTag);
    mBottomPanel_Scripting = ViewWithTag<NSView>(content, kBottomPanelScriptingTag);
    mBottomPanel_Schema = ViewWithTag<NSView>(content, kBottomPanelSchemaTag);
    mBottomPanel_ValidationCalc = ViewWithTag<NSView>(content, kBottomPanelValidationTag);
    mBottomPanel_AutoEnterCalc = ViewWithTag<NSView>(content, kBottomPanelAutoEnterTag);
    // These two are searched for inside the schema panel, so that panel has to be found first.
    mSchemaCalcResultTypePopUpButton = ViewWithTag<NSPopUpButton>(mBottomPanel_Schema, kResultTypePopupTag);
    mSchemaCalcRepetitionsEdit = ViewWithTag<NSTextField>(mBottomPanel_Schema, kRepetitionsTag);
    // Every panel starts out of sight; the dialog type installs its own.
    for (NSView* panel : { mBottomPanel_Scripting, mBottomPanel_Schema, mBottomPanel_ValidationCalc,
             mBottomPanel_AutoEnterCalc, mLeftPanel_TablesFields }) {
        if (panel)
            panel->setHidden(true);
    }
}

void CalcDialogControllerMac::windowDidLoad()
{
    TNDialogControllerMac::windowDidLoad();
    NSWindow* w = window();
    if (!w)
        return;
    NSView* content = w->contentView();
    FindOutlets();

    // What the nib's outlets and bindings connect.
    if (mRightPanel)
        mRightPanelLastVisibleSize = std::max(kRightPanelMinimum, mRightPanel->frame().size.width);
    mFieldsListController = NSMake<CDFieldsOutlineViewController>();
    // awakeFromNib resets the ordering and the formula edit of a list, so it comes before
    // setModel, setFunctionsOrdering and setCalcEdit.
    mFieldsListController->awakeFromNib(ViewWithTag<TNOutlineView>(content, kFieldsListTag),
        ViewWithTag<CDSearchField>(content, kFieldsSearchTag));
    mFunctionsListController = NSMake<CDFunctionsOutlineViewController>();
    mFunctionsListController->awakeFromNib(ViewWithTag<TNOutlineView>(content, kFunctionsListTag),
        ViewWithTag<CDSearchField>(content, kFunctionsSearchTag));
    if (CDSearchField* search = mFunctionsListController->searchField()) {
        // Widens a narrow search field and notes its origin, from which FixUpRightPanelSearchField
        // later works out the frame.
        CGRect frame = search->frame();
        frame.size.width = std::max(frame.size.width, kSearchFieldMinimum);
        search->setFrame(frame);
        mRightPanelSearchFrameMasterOrigin = frame.origin;
    }
    if (mLeftMiddleRightPanelsGroup)
        mLeftMiddleRightPanelsGroup->setDelegate(this);
    for (CDBaseOutlineViewController* list : { static_cast<CDBaseOutlineViewController*>(mFieldsListController.get()),
             static_cast<CDBaseOutlineViewController*>(mFunctionsListController.get()) }) {
        list->setDelegateForCalc(this);
        list->setCalcEdit(mCalcFormulaEdit);
    }
    // For the fields list this also takes over the model's field ordering, which the sort popup
    // shows further down.
    mFieldsListController->setModel(mDataModel);
    mFunctionsListController->setModel(mDataModel);
    if (mCalcFormulaEdit) {
        mCalcFormulaEdit->setDelegate(this);
        if (mCalcEditAdapter)
            mCalcFormulaEdit->setFont(mCalcEditAdapter->completionFont());
    }
    if (mMiddlePanelOperatorsButtonsBackground) {
        for (const NSRef<NSView>& button : mMiddlePanelOperatorsButtonsBackground->subviews())
            SetControl(button.get(), this, "OnOperatorClick:");
    }
    SetControl(mContextTablePopUpButton, this, "OnContextTablePopupChanged:");
    SetControl(mTablesFieldsPopUpButton, this, "OnTablesFieldsPopupChanged:");
    SetControl(mFieldsSortPopUpButton, this, "OnTablesFieldsSortSelect:");
    SetControl(mFunctionsSortPopUpButton, this, "OnFunctionsSortSelect:");
    SetControl(mSchemaCalcResultTypePopUpButton, this, "OnResultTypePopupChanged:");
    SetControl(ViewWithTag<NSButton>(mBottomPanel_Schema, kStorageOptionsTag), this, "OnStorageOptionsClicked:");
    SetControl(mRightPanelToggleButton, this, "OnToggleRightPanelButton:");
    SetControl(ViewWithTag<NSButton>(content, kFontButtonTag), this, "showFontPanel:");
    if (mSchemaCalcRepetitionsEdit) {
        mSchemaCalcRepetitionsFormatter = NSMake<CalcDialogRepetitionFormatter>();
        mSchemaCalcRepetitionsFormatter->setMinimum(1);
        mSchemaCalcRepetitionsFormatter->setMaximum(32000);
        mSchemaCalcRepetitionsEdit->setFormatter(mSchemaCalcRepetitionsFormatter);
    }
    if (mFieldsSortPopUpButton) {
        mFieldsSortPopUpButton->removeAllItems();
        // Item 0 stands for ordering 1 and item 3 for ordering 4, hence the - 1 and + 1 wherever
        // the popup's index and the ordering meet.
        for (int16_t i = 0; i < 4; ++i)
            mFieldsSortPopUpButton->addItemWithTitle(
                XGetResString(kStrings, int16_t(kFieldOrderingFirst + i), kXCleanupDisplay).ToUTF8());
    }
    if (mFunctionsSortPopUpButton) {
        // Filters 2 to 19 are named as their categories are.
        std::vector<NSPopUpButton::Item> items;
        // Here the item index is the filter itself. Category numbers run one ahead, so filter 2
        // takes the name of category 3.
        for (int filter = 0; filter < kFunctionFilterCount; ++filter) {
            Vireo::unistring title = filter == kFunctionsByName ? XGetResString(kStrings, kFunctionsByNameString, kXCleanupDisplay)
                : filter == kFunctionsByCategory ? XGetResString(kStrings, kFunctionsByTypeString, kXCleanupDisplay)
                                                 : CalcFunctionCatalog::CategoryName(filter + 1);
            NSPopUpButton::Item item;
            item.title = title.ToUTF8();
            items.push_back(std::move(item));
        }
        mFunctionsSortPopUpButton->setItems(std::move(items));
    }

    if (!mDataModel) {
        mDialogJustOpeningResizeHack = false;
        return;
    }
    w->setTitle(mDataModel->GetDialogTitle().ToUTF8());
    mContextTablePopupArray.clear();
    // Set before SyncAllToModel, so that the first load of the functions list already uses the
    // saved filter.
    mFunctionsListController->setFunctionsOrdering(int32_t(mDataModel->GetDefaultFunctionFilter()));
    if (mFieldsSortPopUpButton)
        mFieldsSortPopUpButton->selectItemAtIndex(mFieldsListController->tablesFieldsFieldOrdering() - 1);
    if (mFunctionsSortPopUpButton)
        mFunctionsSortPopUpButton->selectItemAtIndex(mFunctionsListController->functionsOrdering());
    mSchemaCalcResultTypePopupArray.clear();
    SyncAllToModel();
    // A delay of zero still waits for the run loop, so onDialogInit runs after this method has
    // returned.
    RequestAfterDelay(mDialogInitRequest, 0, &CalcDialogControllerMac::onDialogInit);
    // While this flag is set, the search field isn't resized and a split view resize may take
    // width from the middle panel for the right one. Normal resizing begins here.
    mDialogJustOpeningResizeHack = false;
}

void CalcDialogControllerMac::RequestAfterDelay(NSRef<NSTimer>& slot, double delay,
    void (CalcDialogControllerMac::*request)())
{
    // One request per slot: a new one replaces the one still waiting.
    if (slot)
        slot->invalidate();
    // The callback refers to the slot itself, not a copy, so a slot must be a member of this
    // controller. A new slot also has to be added to CancelDelayedRequests.
    slot = NSTimer::timerWithTimeInterval(delay, false, [this, &slot, request](NSTimer&) {
        // The request may close the dialog and drop the last other reference, so this one holds
        // the controller until the call is over.
        NSRef<CalcDialogControllerMac> keepAlive(this);
        slot = nullptr;
        (this->*request)();
    });
    // The common modes include the modal one; in the default mode alone the timer would not fire
    // while the dialog runs modally.
    NSRunLoop::currentRunLoop().addTimer(slot, NSRunLoopCommonModes);
}

void CalcDialogControllerMac::CancelDelayedRequests()
{
    for (NSRef<NSTimer>* slot : { &mDialogInitRequest, &mCancelRequest }) {
        if (*slot)
            (*slot)->invalidate();
        *slot = nullptr;
    }
}

void CalcDialogControllerMac::onDialogInit()
{
    if (!mDataModel || !mCalcFormulaEdit)
        return;
    std::unique_ptr<NativeScriptError> error;
    int32_t start = -1, length = -1;
    // Checks the formula the dialog opens with only if the model asks for it.
    if (mDataModel->ShowErrorDialogOnOpen())
        error = mDataModel->SetValue(FromText(mCalcFormulaEdit->text()), start, length);
    if (NSWindow* w = window())
        w->makeFirstResponder(mCalcFormulaEdit);
    // Null counts as success here, because the check may not have run. SetCalcValue and
    // OnStorageOptionsClicked take null for a failure.
    if (!error || error->OK()) {
        if (!mCalcFormulaEdit->text().empty())
            mCalcFormulaEdit->setSelectedRange({ 0, 0 });
    } else if (start >= 0) {
        // Selects the part the error points at. A length of -1 becomes 0, a bare caret, and a
        // start of -1 leaves the selection alone.
        mCalcFormulaEdit->setSelectedRange({ NSUInteger(start), NSUInteger(std::max(length, 0)) });
    }
    // Tells the model about the selection just set.
    GetCalcEditState();
    RestoreSplitViewDividers();
}

// Carries values from the model into the views, as the Sync...PanelToModel methods do one by one.
// SyncModelToBottomPanel goes the other way.
void CalcDialogControllerMac::SyncAllToModel()
{
    SyncTopPanelToModel();
    SyncLeftPanelToModel();
    SyncRightPanelToModel();
    SyncBottomPanelToModel();
    SyncMiddlePanelToModel();
}

void CalcDialogControllerMac::SyncTopPanelToModel()
{
    mContextTablePopupVisible = ContextTablePopupAppropriate();
    if (mContextTablePopUpButton)
        mContextTablePopUpButton->setHidden(!mContextTablePopupVisible);
    GetContextTableList();
    mPreambleText = mDataModel ? mDataModel->GetPreambleText() : Vireo::unistring();
    if (auto* preamble = window() ? ViewWithTag<NSTextField>(window()->contentView(), kPreambleTag) : nullptr)
        preamble->setStringValue(mPreambleText.ToUTF8());
    // Asking for the button's state also records the right panel's width, through
    // IsRightPanelHidden.
    UpdateRightPanelToggleButton();
}

void CalcDialogControllerMac::GetContextTableList()
{
    if (!ContextTablePopupAppropriate() || !mDataModel)
        return;
    mContextTablePopupArray.clear();
    mDataModel->GetEvaluateFromTablesList(mContextTablePopupArray);
    int selected = mDataModel->GetSelectedEvaluateFromTable();
    // A single table that is already selected leaves nothing to choose, so the popup is disabled.
    // With no selection, -1, it stays enabled even for one table.
    mContextTablePopupEnabled = selected == -1 || mContextTablePopupArray.size() > 1;
    if (!mContextTablePopUpButton)
        return;
    mContextTablePopUpButton->removeAllItems();
    for (const Vireo::unistring& name : mContextTablePopupArray)
        mContextTablePopUpButton->addItemWithTitle(name.ToUTF8());
    mContextTablePopUpButton->selectItemAtIndex(selected);
    mContextTablePopUpButton->setEnabled(mContextTablePopupEnabled);
}

void CalcDialogControllerMac::ClearLeftPanel()
{
    if (mLeftPanelSubView)
        mLeftPanelSubView->setHidden(true);
    mLeftPanelSubView = nullptr;
}

void CalcDialogControllerMac::SyncLeftPanelToModel()
{
    // The old panel is hidden first, so a dialog type without a tables list ends up with an empty
    // left side.
    ClearLeftPanel();
    if (!mLeftPanelSubView && TablesForFieldsPopupAppropriate() && mLeftPanel_TablesFields) {
        mLeftPanelSubView = mLeftPanel_TablesFields;
        mLeftPanelSubView->setHidden(false);
    }
    if (mLeftPanelSubView && TablesForFieldsPopupAppropriate())
        GetTablesForFieldsList();
}

void CalcDialogControllerMac::GetTablesForFieldsList()
{
    if (!TablesForFieldsPopupAppropriate() || !mDataModel)
        return;
    int selected = mDataModel->GetSelectedTable();
    std::vector<Vireo::unistring> names;
    std::vector<bool> enabled;
    mDataModel->GetListOfTables(names, enabled);
    // The model lists its manage item last, when it has one; without it
    // the last entry is a table like the others.
    mTablesManageItemIndex = mDataModel->HasDefineItem() ? int32_t(names.size()) - 1 : -1;
    if (mTablesFieldsPopUpButton) {
        // Each name gives one item, separators included. That keeps the popup's index equal to the
        // model's table index, which OnTablesFieldsPopupChanged passes back.
        std::vector<NSPopUpButton::Item> items;
        for (size_t j = 0; j < names.size(); ++j) {
            NSPopUpButton::Item item;
            const std::u16string& name = names[j].str();
            if (name == u"-") {
                item.separator = true;
            } else if (int32_t(j) == mTablesManageItemIndex) {
                item.title = names[j].ToUTF8();
            } else {
                // Leading spaces mark a table to be indented: "  Orders" becomes "Orders" with
                // indentation 1, and "Orders" stays at 0. A name made up of spaces only becomes an
                // empty, indented title.
                size_t first = name.find_first_not_of(u' ');
                item.title = Vireo::unistring(first == std::u16string::npos ? u"" : name.substr(first)).ToUTF8();
                item.indentation = first != 0 ? 1 : 0;
            }
            // A name without an entry in the enabled list is shown disabled.
            item.enabled = j < enabled.size() && enabled[j];
            items.push_back(std::move(item));
        }
        mTablesFieldsPopUpButton->setItems(std::move(items));
        mTablesFieldsPopUpButton->selectItemAtIndex(selected);
    }
    if (selected == 0 && mDataModel->IsLayoutItemSelected())
        mDataModel->UpdateSelectedTable(0);
    // Comes last, because the fields depend on the table selected above.
    GetFieldsFromTableList();
}

void CalcDialogControllerMac::GetFieldsFromTableList()
{
    if (mFieldsListController)
        mFieldsListController->ReloadFromModel();
}

void CalcDialogControllerMac::SyncRightPanelToModel()
{
    ReloadFunctionsList();
}

void CalcDialogControllerMac::ReloadFunctionsList()
{
    if (mFunctionsListController)
        mFunctionsListController->ReloadFromModel();
}

// Types 0, 4, 5 and 6 share a panel; SyncBottomPanelToModel tells them apart by which explanation
// it shows. An unknown type, or no model, gives no panel.
NSView* CalcDialogControllerMac::BottomPanelForDialogType() const
{
    switch (DialogType()) {
    case 0:
    case 4:
    case 5:
    case 6:
        return mBottomPanel_Scripting;
    case 1:
        return mBottomPanel_Schema;
    case 2:
        return mBottomPanel_ValidationCalc;
    case 3:
        return mBottomPanel_AutoEnterCalc;
    default:
        return nullptr;
    }
}

void CalcDialogControllerMac::ClearBottomPanel()
{
    if (mBottomPanelSubView)
        mBottomPanelSubView->setHidden(true);
    mBottomPanelSubView = nullptr;
}

NSView* CalcDialogControllerMac::BottomPanelView(NSInteger offset) const
{
    // The panels use the same offsets inside, with the panel's own tag in front: offset 3 in a
    // panel tagged 7 is view 703. Tags in the nib have to follow this rule.
    return mBottomPanelSubView ? mBottomPanelSubView->viewWithTag(mBottomPanelSubView->tag() * 100 + offset)
                               : nullptr;
}

void CalcDialogControllerMac::SyncBottomPanelToModel()
{
    // Must run before mBottomPanelSubView is replaced, or the former panel would stay visible.
    ClearBottomPanel();
    mBottomPanelSubView = BottomPanelForDialogType();
    if (!mBottomPanelSubView || !mDataModel)
        return;
    mBottomPanelSubView->setHidden(false);
    int type = DialogType();
    Vireo::unistring typeName = mDataModel->GetStringForDataType(mDataModel->GetDataType());
    bool boolean = mDataModel->GetDataType() == kBooleanDataType;
    switch (type) {
    case 1:
        if (ReturnTypePopupAppropriate()) {
            mSchemaCalcResultTypePopupArray.clear();
            mDataModel->GetCalcResultTypeList(mSchemaCalcResultTypePopupArray);
            if (mSchemaCalcResultTypePopUpButton) {
                mSchemaCalcResultTypePopUpButton->removeAllItems();
                for (const Vireo::unistring& name : mSchemaCalcResultTypePopupArray)
                    mSchemaCalcResultTypePopUpButton->addItemWithTitle(name.ToUTF8());
                mSchemaCalcResultTypePopUpButton->selectItemAtIndex(mDataModel->GetCalcResultTypeCurrentIndex());
            }
        }
        if (RepetitionsAppropriate() && mSchemaCalcRepetitionsEdit)
            mSchemaCalcRepetitionsEdit->setStringValue(std::to_string(mDataModel->GetRepetition()));
        // One member stands for the check box of whichever panel is shown. It means "do not
        // evaluate" for types 1 and 3 and "validate" for type 2, and SyncModelToBottomPanel has to
        // use the same pairing when it writes back.
        mSchemaCalcDontEvaluateIfAllEmpty = mDataModel->GetDoNotEvaluate();
        break;
    case 2:
    case 3:
        mScriptingCalcResultTypeText = typeName;
        mScriptingCalcBooleanExplainHidden = !boolean;
        mPrivilegesCalcBooleanExplainHidden = true;
        mSchemaCalcDontEvaluateIfAllEmpty = type == 2 ? mDataModel->GetValidate() : mDataModel->GetDoNotEvaluate();
        break;
    // Type 6 shows the privileges explanation in place of the boolean one, whatever the data type
    // is.
    case 6:
        mScriptingCalcResultTypeText = typeName;
        mScriptingCalcBooleanExplainHidden = true;
        mPrivilegesCalcBooleanExplainHidden = false;
        break;
    default:
        mScriptingCalcResultTypeText = typeName;
        mScriptingCalcBooleanExplainHidden = !boolean;
        mPrivilegesCalcBooleanExplainHidden = true;
        break;
    }
    ShowBottomPanelValues();
}

// Offsets that the current panel has no view for are skipped, so one method serves all the panels.
void CalcDialogControllerMac::ShowBottomPanelValues()
{
    if (auto* text = NSDynamicCast<NSTextField>(BottomPanelView(kResultTypeTextOffset)))
        text->setStringValue(mScriptingCalcResultTypeText.ToUTF8());
    if (NSView* explain = BottomPanelView(kBooleanExplainOffset))
        explain->setHidden(mScriptingCalcBooleanExplainHidden);
    if (NSView* explain = BottomPanelView(kPrivilegesExplainOffset))
        explain->setHidden(mPrivilegesCalcBooleanExplainHidden);
    if (auto* box = NSDynamicCast<NSButton>(BottomPanelView(kCheckBoxOffset)))
        box->setState(mSchemaCalcDontEvaluateIfAllEmpty ? NSControlStateValueOn : NSControlStateValueOff);
}

void CalcDialogControllerMac::ReadBottomPanelCheckBox()
{
    // A panel without a check box leaves the member as the model last set it.
    if (auto* box = NSDynamicCast<NSButton>(BottomPanelView(kCheckBoxOffset)))
        mSchemaCalcDontEvaluateIfAllEmpty = box->state() == NSControlStateValueOn;
}

void CalcDialogControllerMac::SyncMiddlePanelToModel()
{
    if (!mCalcFormulaEdit || !mDataModel)
        return;
    mCalcFormulaEdit->setString(mDataModel->GetCalcFormula().ToUTF8());
    // The model's formula is where undo starts.
    if (NSUndoManager* undo = mCalcFormulaEdit->undoManager())
        undo->removeAllActions();
    // The model gets its formula back with the line breaks cleaned and with the view's selection.
    GetCalcEditState();
}

// Writes the bottom panel's views into the model, in spite of the name. OnOK calls it before
// SaveChanges, and it does nothing when no panel is shown.
void CalcDialogControllerMac::SyncModelToBottomPanel()
{
    if (!mBottomPanelSubView || !mDataModel)
        return;
    // Comes first, since the cases below read the member and not the box.
    ReadBottomPanelCheckBox();
    switch (DialogType()) {
    case 1: {
        if (mSchemaCalcResultTypePopUpButton)
            mDataModel->SetCalcResultTypeCurrentIndex(int(mSchemaCalcResultTypePopUpButton->indexOfSelectedItem()));
        mDataModel->SetDoNotEvaluate(mSchemaCalcDontEvaluateIfAllEmpty);
        NSRef<NSNumber> number;
        // Text the formatter refuses, such as letters, leaves the model's repetition count as it
        // was.
        if (mSchemaCalcRepetitionsEdit && mSchemaCalcRepetitionsFormatter
            && mSchemaCalcRepetitionsFormatter->getObjectValue(number, mSchemaCalcRepetitionsEdit->text(), nullptr))
            mDataModel->SetRepetition(int(number->intValue()));
        break;
    }
    case 2:
        mDataModel->SetValidate(mSchemaCalcDontEvaluateIfAllEmpty);
        break;
    case 3:
        mDataModel->SetDoNotEvaluate(mSchemaCalcDontEvaluateIfAllEmpty);
        break;
    default:
        break;
    }
}

void CalcDialogControllerMac::OnOperatorClick(NSObject* sender)
{
    auto* button = NSDynamicCast<NSView>(sender);
    // A button's tag is its CalcOperators value, so the range check has to hold before the cast
    // below.
    if (!button || !mDataModel || button->tag() < kCalcQuote || button->tag() > kCalcPower)
        return;
    // The insertion works on the model's text and selection, so both are brought up to date first
    // and shown again at the end.
    GetCalcEditState();
    mDataModel->InsertOperator(CalcOperators(button->tag()));
    if (window() && mCalcFormulaEdit)
        window()->makeFirstResponder(mCalcFormulaEdit);
    SetCalcEditState();
}

void CalcDialogControllerMac::OnContextTablePopupChanged(NSObject* sender)
{
    if (!ContextTablePopupAppropriate() || !mDataModel)
        return;
    NSInteger index = sender == mContextTablePopUpButton && mContextTablePopUpButton
        ? mContextTablePopUpButton->indexOfSelectedItem()
        : -1;
    mDataModel->SetSelectedEvaluateFromTable(int(index));
    // The tables on offer depend on the context table, so the left panel is filled anew, fields
    // included.
    SyncLeftPanelToModel();
}

void CalcDialogControllerMac::OnTablesFieldsPopupChanged(NSObject* sender)
{
    if (!TablesForFieldsPopupAppropriate() || !mDataModel || sender != mTablesFieldsPopUpButton
        || !mTablesFieldsPopUpButton)
        return;
    NSInteger index = mTablesFieldsPopUpButton->indexOfSelectedItem();
    // The last item is the manage item, with its own action.
    if (index == mTablesManageItemIndex && index >= 0) {
        OnTablesFieldsManageSelected(sender);
        return;
    }
    mDataModel->UpdateSelectedTable(int(index));
    GetFieldsFromTableList();
}

void CalcDialogControllerMac::OnTablesFieldsManageSelected(NSObject*)
{
    if (!TablesForFieldsPopupAppropriate() || !mDataModel)
        return;
    // The model treats the manage item as one more index in its table list. Tables may differ
    // afterwards, so the context popup, the tables and the fields are all read again.
    mDataModel->UpdateSelectedTable(mTablesManageItemIndex);
    GetContextTableList();
    int selected = mDataModel->GetSelectedTable();
    // Cleared before the tables are read, because that step reloads the fields with whatever the
    // search field holds.
    if (mFieldsListController)
        mFieldsListController->ClearSearchField();
    GetTablesForFieldsList();
    if (mTablesFieldsPopUpButton)
        mTablesFieldsPopUpButton->selectItemAtIndex(selected);
}

void CalcDialogControllerMac::OnTablesFieldsSortSelect(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    if (!TablesForFieldsPopupAppropriate() || !mDataModel || !popup || !mFieldsListController)
        return;
    int32_t before = mFieldsListController->tablesFieldsFieldOrdering();
    mDataModel->SetCurrentFieldOrdering(FieldOrderingType(popup->indexOfSelectedItem() + 1));
    // Read back from the model and not from the popup, so the list follows the ordering the model
    // settled on.
    mFieldsListController->setTablesFieldsFieldOrdering(mDataModel->GetCurrentFieldOrdering());
    GetFieldsFromTableList();
    // The reload reselects the field of the same name. When the ordering has changed, that
    // selection is dropped again.
    if (before != mFieldsListController->tablesFieldsFieldOrdering() && mFieldsListController->outlineView())
        mFieldsListController->outlineView()->deselectAll();
}

void CalcDialogControllerMac::OnFunctionsSortSelect(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    if (!popup || !mFunctionsListController || popup->indexOfSelectedItem() < 0)
        return;
    // Scrolls up while the old rows are still there; an empty list has no row 0 to scroll to.
    if (NSTableView* list = mFunctionsListController->outlineView(); list && list->numberOfRows() > 0)
        list->scrollRowToVisible(0);
    mFunctionsListController->setFunctionsOrdering(int32_t(popup->indexOfSelectedItem()));
    ReloadFunctionsList();
}

void CalcDialogControllerMac::OnResultTypePopupChanged(NSObject* sender)
{
    if (!ReturnTypePopupAppropriate() || !mDataModel)
        return;
    // A call from any other sender passes -1 on to the model.
    NSInteger index = sender == mSchemaCalcResultTypePopUpButton && mSchemaCalcResultTypePopUpButton
        ? mSchemaCalcResultTypePopUpButton->indexOfSelectedItem()
        : -1;
    mDataModel->SetCalcResultTypeCurrentIndex(int(index));
}

void CalcDialogControllerMac::CloseCompletionList()
{
    if (!mCalcFormulaEdit)
        return;
    // The same command comes from the Escape key, where it closes the dialog. The flag tells
    // textViewDoCommandBySelector that only the completion list should close, so it must be set
    // just for this call.
    mDialogCancelOperationHack = true;
    mCalcFormulaEdit->doCommandBySelector("cancelOperation:");
    mDialogCancelOperationHack = false;
}

void CalcDialogControllerMac::OnStorageOptionsClicked(NSObject*)
{
    // Closing the list can end a completion and change the text, so it is done before the formula
    // is read.
    CloseCompletionList();
    if (!StorageOptionsButtonAppropriate() || !mDataModel || !mCalcFormulaEdit)
        return;
    Vireo::unistring text = GetCleanCalcFormulaFromEdit();
    NSRange selection = mCalcFormulaEdit->selectedRange();
    int32_t start = int32_t(selection.location), length = int32_t(selection.length);
    // SetValue may change start and length. After an error they point at the faulty part, and the
    // two calls at the end then select it in the formula.
    std::unique_ptr<NativeScriptError> error = mDataModel->SetValue(text, start, length);
    if (error && error->OK())
        mDataModel->LaunchStorageOptions();
    else if (window())
        window()->makeFirstResponder(mCalcFormulaEdit);
    mDataModel->SetCalcState(text, start, length);
    SetCalcEditState();
}

bool CalcDialogControllerMac::SetCalcValue()
{
    if (!mDataModel)
        return false;
    int32_t start = -1, length = -1;
    std::unique_ptr<NativeScriptError> error = mDataModel->SetValue(GetCleanCalcFormulaFromEdit(), start, length);
    bool ok = error && error->OK();
    // Moves the selection only if the text view took the focus and the error has a position. The
    // formula stays as typed, apart from its line breaks.
    if (!ok && mCalcFormulaEdit && window() && window()->makeFirstResponder(mCalcFormulaEdit) && start >= 0)
        SetCalcEditSelectionWithSize(uint32_t(start), uint32_t(std::max(length, 0)));
    return ok;
}

void CalcDialogControllerMac::OnOK(NSObject* sender)
{
    CloseCompletionList();
    // A formula the model refuses keeps the dialog open, and nothing below is saved.
    if (!SetCalcValue())
        return;
    // An Escape pressed just before may still have a cancel waiting, which would revert the model
    // after it was saved.
    CancelDelayedRequests();
    if (mDataModel && mFunctionsListController)
        mDataModel->SetDefaultFunctionFilter(FunctionFilter(mFunctionsListController->functionsOrdering()));
    // The panel's values have to be in the model before SaveChanges.
    SyncModelToBottomPanel();
    if (mDataModel)
        mDataModel->SaveChanges();
    // Reads the panels' frames, so it runs while the window is still up.
    SaveSplitViewDividers();
    TNDialogControllerMac::OnOK(sender);
    if (mCalcFormulaEdit)
        mCalcFormulaEdit->setDelegate(nullptr);
}

void CalcDialogControllerMac::OnCancel(NSObject* sender)
{
    // Also drops a cancel still waiting from the Escape key, so the dialog isn't cancelled twice.
    CancelDelayedRequests();
    CloseCompletionList();
    SaveSplitViewDividers();
    if (mDataModel)
        mDataModel->RevertChanges();
    TNDialogControllerMac::OnCancel(sender);
}

// The Escape key's way to cancel. It runs from the mCancelRequest timer, not from an event, so the
// modal run has to be woken.
void CalcDialogControllerMac::DoCancel()
{
    OnCancel(this);
    WakeModalRun();
}

// Replaces unit for unit, so the length stays the same and a selection taken before the cleaning
// still fits: "a\nb" becomes "a\rb", with b at 2 in both.
Vireo::unistring CalcDialogControllerMac::CleanEditString(const Vireo::unistring& text)
{
    std::u16string out = text.str();
    for (char16_t from : { u'\n', u'\u2028', u'\v', u'\f' })
        std::replace(out.begin(), out.end(), from, u'\r');
    return Vireo::unistring(std::move(out));
}

Vireo::unistring CalcDialogControllerMac::GetCleanCalcFormulaFromEdit() const
{
    return mCalcFormulaEdit ? CleanEditString(FromText(mCalcFormulaEdit->text())) : Vireo::unistring();
}

// Call this before the model changes or completes the formula; otherwise it works with an older
// text or caret.
void CalcDialogControllerMac::GetCalcEditState()
{
    if (!mDataModel || !mCalcFormulaEdit)
        return;
    NSRange selection = mCalcFormulaEdit->selectedRange();
    mDataModel->SetCalcState(GetCleanCalcFormulaFromEdit(), int32_t(selection.location), int32_t(selection.length));
}

void CalcDialogControllerMac::SetCalcEditState()
{
    SetStringAndSelectedRangeWithModel(mCalcFormulaEdit, mDataModel);
}

void CalcDialogControllerMac::SetCalcEditSelectionWithSize(uint32_t start, uint32_t size)
{
    if (!mDataModel)
        return;
    // Goes through the model, not straight to the view, so both hold the same selection.
    mDataModel->SetCalcState(GetCleanCalcFormulaFromEdit(), int32_t(start), int32_t(size));
    SetCalcEditState();
}

void CalcDialogControllerMac::SetStringAndSelectedRangeWithModel(NSTextView* textView, CalcModel* model)
{
    if (!textView || !model)
        return;
    Vireo::unistring text;
    int32_t start = -1, length = -1;
    model->GetCalcState(text, start, length);
    // New text can move the caret and taking the focus can change the selection, so the range is
    // set last. The lists call this as well, after an insertion. Negative values from the model
    // become 0.
    textView->setString(text.ToUTF8());
    if (NSWindow* w = textView->window())
        w->makeFirstResponder(textView);
    textView->setSelectedRange({ NSUInteger(std::max(start, 0)), NSUInteger(std::max(length, 0)) });
}

// Besides answering, notes the panel's width as the one OnToggleRightPanelButton brings back,
// though never less than the minimum. A collapsed panel returns early and keeps the width noted
// before. A width of 1 or less counts as hidden.
bool CalcDialogControllerMac::IsRightPanelHidden()
{
    if (!mRightPanel || !mLeftMiddleRightPanelsGroup || mLeftMiddleRightPanelsGroup->isSubviewCollapsed(mRightPanel))
        return true;
    double width = mRightPanel->frame().size.width;
    mRightPanelLastVisibleSize = std::max(kRightPanelMinimum, width);
    return width <= 1;
}

void CalcDialogControllerMac::UpdateRightPanelToggleButton()
{
    if (mRightPanelToggleButton)
        mRightPanelToggleButton->setState(IsRightPanelHidden() ? NSControlStateValueOff : NSControlStateValueOn);
}

void CalcDialogControllerMac::OnToggleRightPanelButton(NSObject*)
{
    NSSplitView* split = mLeftMiddleRightPanelsGroup;
    if (!split || !mLeftPanel || !mRightPanel)
        return;
    // Noted up front, because adjustSubviews may share out the width anew; the left divider is put
    // back at the end.
    double leftWidth = mLeftPanel->frame().size.width;
    if (IsRightPanelHidden()) {
        // Leaves room for the panel and a divider one wide: in a split view 900 wide with a last
        // width of 220, the divider goes to 900 - 221 = 679.
        split->setPositionOfDividerAtIndex(split->frame().size.width - (mRightPanelLastVisibleSize + 1), 1);
        mRightPanel->setHidden(false);
    } else {
        mRightPanel->setHidden(true);
    }
    split->adjustSubviews();
    split->setPositionOfDividerAtIndex(leftWidth, 0);
    UpdateRightPanelToggleButton();
}

void CalcDialogControllerMac::SaveSplitViewDividers()
{
    if (!mLeftMiddleRightPanelsGroup || !mLeftPanel || !mRightPanel)
        return;
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setStringForKey(PointString(mLeftPanel->frame().size.width, 0), kDivider0Key);
    // The second number is a flag, 1 for a collapsed panel. A visible right panel that begins at
    // 680 is stored as "{679, 0}".
    defaults.setStringForKey(PointString(mRightPanel->frame().origin.x - 1,
                                 mLeftMiddleRightPanelsGroup->isSubviewCollapsed(mRightPanel) ? 1 : 0),
        kDivider1Key);
    defaults.synchronize();
}

void CalcDialogControllerMac::RestoreSplitViewDividers()
{
    NSSplitView* split = mLeftMiddleRightPanelsGroup;
    if (!split || !mRightPanel)
        return;
    // The minimums stand in for values that are absent or can't be parsed.
    double divider0 = kDivider0Minimum, divider1 = kDivider1Minimum, hidden = 0;
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // A divider 1 value counts only beside a divider 0 value.
    if (defaults.objectForKey(kDivider0Key)) {
        double x = 0, y = 0;
        if (ParsePoint(defaults.stringForKey(kDivider1Key), x, y)) {
            divider1 = x;
            hidden = y;
        }
        if (ParsePoint(defaults.stringForKey(kDivider0Key), x, y))
            divider0 = x;
    }
    // Placed before the panel is hidden, so that the divider has its saved position either way.
    split->setPositionOfDividerAtIndex(divider1, 1);
    if (hidden == 1) {
        mRightPanel->setHidden(true);
        UpdateRightPanelToggleButton();
    }
    split->adjustSubviews();
    // Placed after a first layout pass, which may have changed the left panel's width.
    split->setPositionOfDividerAtIndex(divider0, 0);
    split->adjustSubviews();
}

void CalcDialogControllerMac::FixUpRightPanelSearchField()
{
    CDSearchField* search = mFunctionsListController ? mFunctionsListController->searchField() : nullptr;
    if (mDialogJustOpeningResizeHack || !search || !mRightPanel)
        return;
    double panelWidth = mRightPanel->frame().size.width;
    // Too narrow a panel hides the field instead of squeezing it; the next resize above the
    // minimum shows it again.
    if (panelWidth < kSearchFieldMinimum) {
        search->setHidden(true);
        return;
    }
    search->setHidden(false);
    CGRect frame = search->frame();
    frame.origin.x = mRightPanelSearchFrameMasterOrigin.x;
    double margin = panelWidth - (frame.origin.x + frame.size.width);
    // Stretches or shrinks the field to keep a fixed right margin. In a panel 300 wide, a field at
    // 10 with width 250 leaves 40; if the margin were 20, the field would grow by 20 to 270.
    if (margin != kSearchFieldRightMargin)
        frame.size.width += margin - kSearchFieldRightMargin;
    CGRect current = search->frame();
    // Sets the frame only when something changed, as this runs on every resize.
    if (!(frame.origin.x == current.origin.x && frame.size.width == current.size.width))
        search->setFrame(frame);
}

bool CalcDialogControllerMac::splitViewCanCollapseSubview(NSSplitView& splitView, NSView* subview)
{
    if (&splitView != mLeftMiddleRightPanelsGroup)
        return false;
    return subview == mRightPanel;
}

bool CalcDialogControllerMac::splitViewShouldCollapseSubviewForDoubleClickOnDividerAtIndex(NSSplitView& splitView,
    NSView*, NSInteger)
{
    // A double click on a divider collapses nothing in this split view; other split views keep the
    // usual behaviour.
    return &splitView != mLeftMiddleRightPanelsGroup;
}

double CalcDialogControllerMac::splitViewConstrainMinCoordinateOfSubviewAt(NSSplitView& splitView, double proposed,
    NSInteger index)
{
    if (&splitView != mLeftMiddleRightPanelsGroup)
        return proposed;
    // The proposed value is ignored, so the minimums hold wherever the user drags.
    return index == 0 ? kDivider0Minimum : index == 1 ? kDivider1Minimum : 0;
}

double CalcDialogControllerMac::splitViewConstrainMaxCoordinateOfSubviewAt(NSSplitView& splitView, double proposed,
    NSInteger index)
{
    if (&splitView != mLeftMiddleRightPanelsGroup)
        return proposed;
    if (index == 0)
        return splitView.frame().size.width - kMiddlePanelMinimum - kRightPanelMinimum;
    return index == 1 ? proposed : 0;
}

// Lays out the three panels by hand and returns true; false means that nothing was laid out here.
// The left panel keeps its width, and the dividers count as 1 each.
bool CalcDialogControllerMac::splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, CGSize oldSize)
{
    if (&splitView != mLeftMiddleRightPanelsGroup || !mLeftPanel || !mMiddlePanel || !mRightPanel)
        return false;
    double width = splitView.frame().size.width, height = splitView.frame().size.height;
    CGRect left = mLeftPanel->frame();
    left.size.height = height;
    mLeftPanel->setFrame(left);
    // Width changes go to the middle panel until it is at its minimum.
    CGRect middle = mMiddlePanel->frame();
    middle.size.height = height;
    // Growing from 900 to 1000 turns a middle panel of 400 into 500. When shrinking, the middle
    // stops at its minimum and the right panel gives up the rest.
    middle.size.width = std::max(kMiddlePanelMinimum, width - oldSize.width + middle.size.width);
    middle.origin.x = left.size.width + 1;
    mMiddlePanel->setFrame(middle);
    CGRect right = mRightPanel->frame();
    if (IsRightPanelHidden()) {
        // Without a right panel the middle one takes all that is left, and the right one waits at
        // the edge with no width.
        middle.size.width = width - middle.origin.x - 1;
        mMiddlePanel->setFrame(middle);
        right.origin.x = width;
        right.size.width = 0;
    } else {
        right.size.height = height;
        // The 2 is for both dividers: with 200 on the left and 400 in the middle, the right panel
        // begins at 602 and in a width of 1000 gets 398.
        right.origin.x = mLeftPanel->frame().size.width + mMiddlePanel->frame().size.width + 2;
        right.size.width = width - right.origin.x;
        double shortfall = kRightPanelMinimum - right.size.width;
        // Only while the dialog opens, a right panel below its minimum takes the missing width
        // from the middle, provided the middle stays above its own minimum.
        if (mDialogJustOpeningResizeHack && shortfall > 0 && middle.size.width - shortfall > kMiddlePanelMinimum) {
            middle.size.width -= shortfall;
            mMiddlePanel->setFrame(middle);
            right.size.width = kRightPanelMinimum;
            right.origin.x = width - kRightPanelMinimum;
        }
        mRightPanelLastVisibleSize = right.size.width;
    }
    if (right.origin.x + right.size.width > width)
        right.size.width -= right.origin.x + right.size.width - width;
    mRightPanel->setFrame(right);
    return true;
}

void CalcDialogControllerMac::splitViewDidResizeSubviews(NSSplitView& splitView)
{
    if (&splitView != mLeftMiddleRightPanelsGroup)
        return;
    // Both depend on the panel's new width, so they run after the layout.
    FixUpRightPanelSearchField();
    UpdateRightPanelToggleButton();
}

bool CalcDialogControllerMac::textViewShouldChangeTextInRangesReplacementStrings(NSTextView& textView,
    const std::vector<NSRange>& ranges, const std::vector<std::u16string>& strings)
{
    // With no ranges there is nothing to check and the change goes ahead. Otherwise only the first
    // range and string are checked, with null for a change that brings no string.
    if (ranges.empty())
        return true;
    return SEScriptEditorCalcModelAdapter::calcTextViewShouldChangeTextInRangeReplacementString(textView, ranges[0],
        strings.empty() ? nullptr : &strings[0]);
}

void CalcDialogControllerMac::textDidChange(NSTextView& textView)
{
    if (&textView != mCalcFormulaEdit || !mDataModel)
        return;
    Vireo::unistring cleaned = GetCleanCalcFormulaFromEdit();
    // Ends the round trip too: text written back below is already clean, so a change reported for
    // it stops here.
    if (cleaned.str() == textView.text())
        return;
    // A pasted line feed becomes a carriage return at once.
    NSRange selection = textView.selectedRange();
    mDataModel->SetCalcState(cleaned, int32_t(selection.location), int32_t(selection.length));
    SetCalcEditState();
}

void CalcDialogControllerMac::textViewDidChangeSelection(NSTextView& textView, NSRange oldRange)
{
    if (&textView != mCalcFormulaEdit)
        return;
    NSRange now = textView.selectedRange();
    // Typing moves the caret by one and keeps the list open.
    if (!(now.location == oldRange.location + 1 || now == oldRange)) {
        mDialogCancelOperationHack = true;
        mCalcFormulaEdit->doCommandBySelector("cancelOperation:");
        mDialogCancelOperationHack = false;
    }
    // Keeps the model's caret current, which an insertion from the lists relies on, as they don't
    // read the text view themselves.
    GetCalcEditState();
}

void CalcDialogControllerMac::showFontPanel(NSObject*)
{
    if (!mCalcFormulaEdit)
        return;
    NSFontManager& fonts = NSFontManager::sharedFontManager();
    fonts.setTarget(this);
    NSFontPanel* panel = fonts.fontPanel(true);
    // The dialog runs modally, and a panel that doesn't work when modal would ignore clicks. The
    // destructor undoes this and the target and delegate set here.
    panel->setWorksWhenModal(true);
    panel->setEnabled(true);
    panel->setDelegate(this);
    NSRef<NSFont> font(mCalcFormulaEdit->font());
    if (!font && mCalcEditAdapter)
        font = mCalcEditAdapter->completionFont();
    // Gives the panel a font to start from: the text view's own or, without one, the adapter's.
    fonts.setSelectedFont(font, false);
    fonts.orderFrontFontPanel(this);
}

void CalcDialogControllerMac::changeFont(NSObject* sender)
{
    auto* fonts = NSDynamicCast<NSFontManager>(sender);
    if (!fonts || !mCalcFormulaEdit)
        return;
    NSRef<NSFont> current(mCalcFormulaEdit->font());
    if (!current && mCalcEditAdapter)
        current = mCalcEditAdapter->completionFont();
    if (!current)
        return;
    // The font manager applies the user's choice to the font it is given, so there has to be a
    // current one to convert.
    NSRef<NSFont> chosen = fonts->convertFont(*current);
    if (!chosen)
        return;
    mCalcFormulaEdit->setFont(chosen);
    // Kept with the adapter as well, since windowDidLoad takes the formula's font from there.
    if (mCalcEditAdapter)
        mCalcEditAdapter->setCompletionFont(chosen);
}

NSUInteger CalcDialogControllerMac::validModesForFontPanel(NSFontPanel&)
{
    return NSFontPanelModeMaskFace | NSFontPanelModeMaskSize | NSFontPanelModeMaskCollection;
}

// True means the command is used up here, false leaves it to the text view.
bool CalcDialogControllerMac::textViewDoCommandBySelector(NSTextView& textView, SEL command)
{
    if (command == SEL("orderFrontFontPanel:")) {
        showFontPanel(this);
        return true;
    }
    if (command == SEL("cancelOperation:")) {
        if (!mDialogCancelOperationHack)
            RequestAfterDelay(mCancelRequest, kDelayedCancel, &CalcDialogControllerMac::DoCancel);
        // The text view ends its own editing first.
        return false;
    }
    if (command == SEL("insertTab:") || command == SEL("insertBacktab:")) {
        // Tab moves the focus on instead of putting a tab into the formula.
        SelectKeyView(textView.window(), &textView, command == SEL("insertTab:"));
        return true;
    }
    if (command == SEL("insertNewline:")) {
        // The keypad's Enter confirms; Return breaks the line.
        const NSEvent* event = mCalcFormulaEdit ? mCalcFormulaEdit->currentKeyEvent() : nullptr;
        // Looks at the key itself, because both keys arrive as the same command. With no key event
        // at hand the line break goes in.
        if (event && event->type() == NSEventTypeKeyDown && !event->characters().empty()
            && event->characters()[0] != '\r' && event->characters()[0] != '\n') {
            OnOK(this);
            return true;
        }
        return false;
    }
    return false;
}

SETypeAheadWindowController::Entries CalcDialogControllerMac::textViewCompletionsForPartialWordRangeIndexOfSelectedItem(
    NSTextView& textView, NSRange, NSInteger& index)
{
    if (!mCalcEditAdapter)
        return {};
    // The adapter completes from the model, so the model needs the present text and caret first.
    // The adapter also sets index, the entry to be selected.
    GetCalcEditState();
    return mCalcEditAdapter->calcCompletionSelectionAtIndex(FromText(textView.text()),
        NSInteger(textView.selectedRange().location), &index);
}

void CalcDialogControllerMac::textDidEndEditingWithSelectedCompletionIndex(NSTextView& textView, NSInteger index)
{
    if (&textView != mCalcFormulaEdit || !mCalcEditAdapter)
        return;
    GetCalcEditState();
    // A negative index means the list closed without a choice; the model has been brought up to
    // date even so.
    if (index < 0)
        return;
    SEScriptEditorCalcCompletionResult result = mCalcEditAdapter->commitCalcCompletion(index);
    textView.setString(result.string.ToUTF8());
    textView.setSelectedRange(result.textSelection);
    // Has the last word: text and selection end up as the model holds them after the commit.
    SetCalcEditState();
    // Opens the list again at the new caret when the completion calls for another one.
    if (result.shouldRepeat)
        mCalcFormulaEdit->complete(this);
}
