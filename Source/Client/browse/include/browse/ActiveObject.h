#pragma once

#include "docwindow/ActiveTextInterface.h"
#include "browse/DSActiveObjectBase.h"
#include "browse/PopupWindow.h"
#include "browse/TNContainerContextMenuBuilder.h"

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"
#include "text/IMEStyleBuffer.h"
#include "Plinth/CommandIds.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CMacKeyDownEvent;
class LayoutObjectView;
class ITNKeyboardOwner;
class IView;
class ReferenceGraphicsContextForXText;
class TNDocWindow;
class TNFieldPopupMenu;
class TNValueListPopupWindowMac;
class XInteractiveText;
class XMenu;
namespace Vireo {
class DBFontMapper;
}

// The object being edited in a document window: attaches the interactive
// text to the active field, routes keys, commands, the clipboard and the
// input method to it, and keeps the auto-complete list of the field.
class ActiveObject : public DSActiveObjectBase {
public:
    class ActiveTextProxy;

    ActiveObject(TNDocWindow& window, Kind kind, Vireo::LayoutObject::Key key, int16_t repetition);
    ~ActiveObject() override;

    TNDocWindow& GetWindow() const { return m_window; }
    XInteractiveText* GetText() const;
    // Over the edited text of an active window: the text cursor (a
    // selection stays an arrow where text drags are on); true when set.
    bool TrackCursor(IView& from, const Vireo::CoordPoint& point);
    bool IsConcealed() const;
    bool IsContentEntered() const { return m_contentEntered; }
    bool LocksOnEntry() const override { return false; }

    Vireo::Error SaveField() override;
    // Leaving ends the window's active view.
    Vireo::Error Exit(bool commit) override;
    Vireo::Error GrabWriteAccess(bool silent = false, bool triggers = true) override;
    // Whether a lock held by another user shows the count-down dialog
    // (when no other handler is installed); otherwise the lock is reported.
    static void SetLockDialogEnabled(bool on) { sLockDialog = on; }
    // True once an error of this object was shown to the user; cleared by reading.
    bool TakeErrorShown();

    // Layout mode: the text of a text object (or a button's label) edited
    // in place, from the object's text. With snapshot the edit is an undo
    // step of its own; an edit that changed nothing leaves no step, nor
    // does a new object left empty. Error 5 for an object without text.
    Vireo::Error EnterLayoutText(Vireo::LayoutObject::Key key, bool expand, bool snapshot);
    // Stores the text back; deleted tells whether the object was removed.
    Vireo::Error ExitLayoutText(bool* deleted);
    bool IsLayoutText() const { return GetActiveOwner() == kOwnerLayoutText; }
    // Table view: a column header's title typed in place, starting from
    // the name with all of it selected; keys go to the table view's
    // header handling. Leaving ends the typing and the window's active view.
    Vireo::Error EnterColumnHeaderText(const Vireo::unistring& name);
    void ExitColumnHeaderText();
    bool IsColumnHeaderText() const { return GetActiveOwner() == kOwnerColumnHeader; }
    // Inside the header's own leaving, the object is left by its caller.
    bool IsLeavingColumnHeader() const { return m_leavingColumnHeader; }
    // Leaves an edited header (renaming its field with commit); an error
    // keeps it edited. Nothing for other objects.
    Vireo::Error LeaveColumnHeader(bool commit);
    Vireo::Error ExitNonDataEntry() override;
    // Leaves the open popover and hides its view.
    Vireo::Error ExitPopover(bool commit) override;

    // Keys.
    bool HandleKeyDown(const CMacKeyDownEvent& event);
    // A key while a layout text is edited: Escape ends the edit.
    bool LayoutTextKeyDown(const CMacKeyDownEvent& event);
    // An open calendar, or drop-down list outside auto-complete, gets every key first.
    bool ListTakesKeys() const;
    void DoTextKeyDown(const CMacKeyDownEvent& event);
    // Keys of buttons, button-bar segments, tab and slide panels, containers and pop-up menus.
    void DoButtonKeyDown(const CMacKeyDownEvent& event);
    // Presses the button as a click would, showing it pressed for a moment.
    void DoButtonDown(LayoutObjectView* view);
    void DoSegmentedBarControlKeyDown(const CMacKeyDownEvent& event);
    void DoSegmentedBarControlArrowKeyDown(unsigned type);
    void DoTabControlKeyDown(const CMacKeyDownEvent& event);
    void DoTabControlArrowKeyDown(unsigned type);
    void DoTabControlToggleCurrentSelection();
    void DoContainerKeyDown(const CMacKeyDownEvent& event);
    void DoMenuKeyDown(const CMacKeyDownEvent& event);
    // Check-box and radio-button sets: a focus ring over the items, moved by
    // arrows and typed text, toggled by Return and Space.
    void DoControlSetKeyDown(const CMacKeyDownEvent& event);
    void DoControlSetArrowKeyDown(unsigned type);
    void DoControlSetToggleCurrentSelection();
    bool DoControlSetAddSearchText(const CMacKeyDownEvent& event);
    void DoControlSetSearch(int start);
    // What an arrow key finds in a set's grid (items numbered from 1 column
    // by column, perColumn to a column): the item it moves the focus to.
    enum class SetItem { kMissing, kSkipped, kAccepted };
    static int ControlSetArrowItem(int from, int perColumn, int columns, unsigned type,
        const std::function<SetItem(int)>& itemAt);
    Vireo::Error InputText(const Vireo::unistring& text);

    // Auto-complete from the field's value list or index.
    void DoAutoComplete();
    bool FindSubset(const Vireo::unistring& prefix);
    void UpdateTextFromAutoCompleteList(int index);
    bool ReplaceAutoCompleteText();
    bool IsAutoCompleteActive() const { return m_autoCompleteActive; }
    bool IsTextFromList() const { return m_textFromList; }

    // Drop-downs.
    bool HasPopupWindow() const override { return m_popupWindow != nullptr; }
    bool IsPopupWindowOpen() const override { return m_popupWindow && m_popupWindow->IsWindowOpen(); }
    PopupWindow* GetPopupWindow() const { return m_popupWindow.get(); }
    TNValueListPopupWindowMac* GetValueListPopup() const;
    // Where a drop-down opens: the field's frame on the screen, from the top left.
    Vireo::CoordRect GetPopupPlacement() const;
    void CreatePopupWindow(bool setData);
    // The drop-down shows only the values matching the typed text; the
    // last search of such a subset stopped at its limit.
    bool IsInSubsetMode() const;
    bool IsSubsetCut() const { return m_subsetOverflow; }
    double GetScaleFactor() const;
    void ClosePopupWindow(bool endAutoComplete, bool clearSubset) override;
    bool ApplyPopupWindow();
    // Writes the drop-down list's choice into the field; true when it may close.
    bool ApplyPopupList();
    bool RefreshPopupWindowIfOpen();
    // The window laid its controls out again: an open drop-down closes and
    // opens at the next idle pass where its field now is.
    void MovePopupWindow();
    // Pop-up menus and check-box or radio-button sets.
    void BuildPopupMenu();
    void TrackPopupMenu();
    TNFieldPopupMenu* GetPopupMenu() const { return m_popupMenu.get(); }
    // Applies the value list's item (from 0) to the field; changed tells
    // whether the list itself was edited.
    void DoCtrlSelection(int item, bool& changed, bool extend = false) override;
    int GetControlSetItem() const { return m_controlSetItem; }
    // Edits the custom values of the field's value list; true after OK.
    bool EditValueList();

    // The idle pass: opens a drop-down that entering the field asked for,
    // and finishes one whose choice was made or dropped.
    void OnIdle();
    // Enters the value as the field's value-list choice.
    Vireo::Error PutValueListEntry(const Vireo::DBData& value, bool replace, bool select, bool) override;

    // Input methods.
    void SetInputAreaText(const Vireo::unistring& text, const IMEStyleBuffer& styles);
    void FinishInput() override;
    void CancelIMEInput() override;
    // A selection replaced by a composition has changed the object: its
    // modify trigger fires once, ahead of the keystroke trigger.
    void WillFireKeystrokeTrigger() override;
    void ScrollIntoView(bool force, bool option) override;
    bool IsIMETyping() const;
    ActiveTextInterface* GetActiveTextInterface() const;

    // Undo of the changes to the field's text while it is edited, step by
    // step, and redo of those undone until the next change. A change
    // continues the step of the same operation until the caret moves or
    // another kind of change begins. A container keeps one step, which
    // undo and redo swap.
    enum UndoOperation : int16_t { kUndoNone = 0, kUndoTyping = 1, kUndoDelete = 4, kUndoPaste = 7, kUndoClear = 8,
        kUndoDrop = 19, kUndoReplace = 21, kUndoInsertFromIndex = 22 };
    void ResetUndo(int16_t operation);
    // The edited container's value before the operation, which undo puts back.
    void SetContainerUndo(int16_t operation, Vireo::DBData before);
    void MakeUndoDirty(bool dirty) { m_undo.dirty = dirty; }
    bool CanUndo() const;
    bool CanRedo() const;
    // True when the next DoUndo redoes: nothing is left to undo but a step to redo.
    bool IsRedo() const { return !CanUndo() && CanRedo(); }
    int16_t GetUndoOperation() const { return m_undo.operation; }
    int16_t GetRedoOperation() const;
    // Undoes the last step, or redoes when nothing is left to undo.
    Vireo::Error DoUndo();
    Vireo::Error DoRedo();

    // Editing commands and the clipboard: plain text, or a container's
    // whole value.
    bool IsContainerActive() const;
    Vireo::Error DoSelectAll();
    Vireo::Error DoCut();
    Vireo::Error DoCopy();
    Vireo::Error DoPaste(bool plain, const Vireo::unistring* text = nullptr);
    // Puts the value at the selection as one undoable step of the operation.
    Vireo::Error InsertData(int16_t operation, const Vireo::DBData& value, bool scripted);
    bool UpdateCommand(int command) const;
    bool HoldsPlayableMedia() const;
    void HandleCommand(int command);
    bool MouseClickInActiveText(bool flag) override;
    // The active field's context menu: built (the caller destroys it), and
    // shown at the point (layout coordinates) with the chosen command run.
    // With the click point, a misspelt word there adds the spelling items first.
    XMenu* CreateContextMenu(const Vireo::CoordPoint* point = nullptr);
    void TrackContextMenu(const Vireo::CoordPoint& point);
    // Types text at the selection as the keyboard would, the caret put back
    // by caretBack characters.
    bool InsertText(const Vireo::unistring& text, int caretBack);
    // Puts dropped text at a character offset as one undoable step, the
    // text moved from [moveStart, moveEnd) taken away first; the dropped
    // text is selected after.
    bool DropText(const Vireo::unistring& dropped, uint32_t at, uint32_t moveStart, uint32_t moveEnd);
    // The items of the active container.
    void AppendContainerItems(XMenu& menu);
    void FinishMouseClickInActiveText(bool flag) override;

    // Opens a file the container refers to, or plays its embedded sound;
    // the two flags are not used.
    Vireo::Error DoPlayAction(bool option, bool fromUser);
    void DoSoundPlayback();
    // Takes the line breaking and smart quotes of the window's file.
    void TakeFileTextOptions();

protected:
    std::unique_ptr<DSText> CreateTextObject() override;
    void OnSetupField() override;
    void OnLoadField() override;
    void OnEnterField() override;
    void OnExitField() override;
    void OnEnterNonField() override;

private:
    void Beep() const;
    // The shared start of undo and redo; done when it was a container's.
    Vireo::Error SwapContainerUndo(bool& done);
    // The active button is a segment of a button bar.
    bool ButtonInBar() const;
    // The active object's view in the window, null without one.
    LayoutObjectView* ActiveView() const;
    // The set item (from 1) as the arrow keys see it.
    SetItem ControlSetItemAt(int item);
    // The set's view shows the focus ring where it now is.
    void RedrawControlSet();
    // A delete key on a set or a pop-up menu empties the field.
    void ClearChoiceField();
    void TypeText(const Vireo::unistring& text);
    // The active text, ready for a change that undo takes back as a step of
    // the operation (a new one with newStep); null when it may not change.
    XInteractiveText* BeginTextChange(int16_t operation, bool newStep);
    Vireo::Error PasteAtSelection(Vireo::unistring text, int16_t operation);
    // Cut, copy, paste and clear of a container: the value is replaced as a
    // whole, and only by something usable.
    enum class ContainerEdit { kCut, kCopy, kPaste, kClear };
    Vireo::Error EditContainer(ContainerEdit edit);
    // An entered external object (web viewer) takes the edit commands as its
    // commands 4 (cut) to 8 (delete); false when no such object is active.
    bool SendExternalCommand(int command);
    // The container's view shows the value being edited, or again the
    // record's once the field is left.
    void ContainerValueChanged();
    void DeleteKey(unsigned type, const CMacKeyDownEvent& event);
    void ReturnKey(const CMacKeyDownEvent& event);
    void EscapeKey();
    bool EnsureValueList();
    // The dropdown's choice is applied at idle; false when this object went.
    bool FinishPopupWindow();
    bool ApplyShowAll(TNValueListPopupWindowMac& list);
    void ShowError(const Vireo::Error& e);
    // The text of the paragraph at the selection start up to it.
    Vireo::unistring TypedPrefix() const;

    struct UndoStep {
        Vireo::unistring text;
        uint32_t start = 0, end = 0;
        int16_t operation = kUndoNone;
        bool dirty = false;
        bool redo = false;
        // Set for a container's step: the value undo puts back.
        std::optional<Vireo::DBData> container;
    };

    TNDocWindow& m_window;
    TNContainerContextMenuBuilder m_containerMenuBuilder;
    // The state before the last change, the earlier ones (oldest first, at
    // most kUndoDepth of them) and the states undone (last undone last).
    static constexpr size_t kUndoDepth = 100;
    UndoStep m_undo;
    std::vector<UndoStep> m_undoPast;
    std::vector<UndoStep> m_redoSteps;
    void ClearUndo();
    bool HasUndoText() const;
    std::unique_ptr<Vireo::DBFontMapper> m_fontMapper;
    std::unique_ptr<ReferenceGraphicsContextForXText> m_reference;
    std::unique_ptr<PopupWindow> m_popupWindow;
    std::unique_ptr<TNFieldPopupMenu> m_popupMenu;
    int16_t m_controlSetItem = 0;
    Vireo::unistring m_searchText;
    uint32_t m_lastSearchTick = 0;
    std::unique_ptr<ActiveTextProxy> m_textProxy;
    // What the window's key handling sees of this object while it is active.
    std::unique_ptr<ITNKeyboardOwner> m_keyboardOwner;
    bool m_autoCompleteActive = false;
    bool m_textFromList = false;
    bool m_subsetOverflow = false;
    int m_autoCompleteIndex = 0;
    bool m_deferredTriggerPending = false;
    bool m_contentEntered = false;
    bool m_errorShown = false;
    // The layout text being edited: its text and paragraph on entry, whether
    // the object is new, and the undo count at which the step of the edit is the last.
    std::unique_ptr<ITNKeyboardOwner> m_layoutKeyboardOwner;
    Vireo::unistring m_layoutTextAtEntry;
    Vireo::ParagraphStyle m_layoutParaAtEntry;
    bool m_layoutTextNew = false;
    bool m_inExitLayoutText = false;
    std::unique_ptr<ITNKeyboardOwner> m_headerKeyboardOwner;
    bool m_leavingColumnHeader = false;
    size_t m_layoutUndoCount = 0;
    static bool sLockDialog;
    friend class ActiveTextProxy;
};
