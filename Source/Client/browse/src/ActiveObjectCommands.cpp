/*
 * Carries out the edit commands of the active object: select all, copy, cut, paste, clear, play
 * and opening an address. Copy, cut and paste try their targets in a fixed order: an external
 * object is sent a command number, a container goes to EditContainer, and anything else needs
 * active text. Pasted and inserted text ends up in PasteAtSelection, which obtains write access
 * before it touches the undo state or the text. Container changes are prepared on a copy of the
 * value between BeginModify and EndModify. HandleCommand asks UpdateCommand first, so the test
 * that enables a command also guards its execution.
 */
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/ContainerTransfer.h"
#include "browse/ContainerFileCommands.h"

#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/PAGE.h"

#include "app/SoundPlayback.h"
#include "app/TNURL.h"
#include "dialogs/CursorStack.h"
#include "framework/XMemory.h"
#include "framework/XURL.h"
#include "text/XInteractiveText.h"
#include "text/XScrap.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFile.h"
#include "Trellis/FieldValueAccess.h"
#include "Trellis/ELOManager.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/FieldLayoutObject.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The selection's characters with their character styles, and the
// paragraph styles of its paragraphs when the text has any.
void CopySelection(const Vireo::Text& from, uint32_t start, uint32_t end, Vireo::Text& to)
{
    to.Set(from.GetString().substr(start, end - start));
    // Equal neighbouring styles are gathered into one run, and offsets are shifted to start at 0.
    // With 4 to 10 selected and 6 to 8 in bold, the runs set are 0 to 2, 2 to 4 and 4 to 6.
    for (uint32_t at = start; at < end;) {
        uint32_t next = at + 1;
        const Vireo::CharacterStyle style = from.GetStyle(at);
        while (next < end && from.GetStyle(next) == style)
            ++next;
        Vireo::CharacterStyle s = style;
        // The full mask marks every attribute of the style as set, so the run is replaced as a
        // whole.
        s.mask = Vireo::CharacterStyle::kMaskAll;
        to.SetStyle(at - start, next - at, s, Vireo::Text::kReplaceStyle);
        at = next;
    }
    const auto& paragraphs = from.ParagraphStyles();
    for (size_t i = 0; i < paragraphs.RunCount(); ++i) {
        const uint32_t runStart = std::max(paragraphs.GetRun(i).start, start);
        // A run ends where the next one starts, and the last one at the end of the selection. With
        // runs starting at 0 and 8 and a selection of 4 to 10, the pieces are 4 to 8 and 8 to 10.
        // A run outside the selection gives an end at or before its start and is skipped.
        const uint32_t runEnd = std::min(i + 1 < paragraphs.RunCount() ? paragraphs.GetRun(i + 1).start : end, end);
        if (runEnd > runStart)
            to.SetStyle(runStart - start, runEnd - runStart, paragraphs.GetRun(i).style);
    }
}

// Where an offset of pasted characters lands once each CR LF is one CR:
// gone holds the offsets of the dropped line feeds in order.
uint32_t PastedOffset(const std::vector<uint32_t>& gone, uint32_t offset)
{
    // Subtracts the number of dropped line feeds before the offset. In "a", CR, LF, "b" the line
    // feed at 2 is dropped, so offset 3 becomes 2, while offset 2 stays 2. A run that covers just
    // the line feed therefore becomes empty.
    return offset - uint32_t(std::lower_bound(gone.begin(), gone.end(), offset) - gone.begin());
}

}

void BRWS_PutPlainText(const Vireo::unistring& text)
{
    XScrap::Clear();
    XScrap::PutText(text);
}

// True means the active object is external, even when no instance was found to take the command.
// Callers then stop and do not go on to the container or text handling.
bool ActiveObject::SendExternalCommand(int command)
{
    if (GetActiveKind() != kActiveExternal)
        return false;
    if (Vireo::ELO_Instance* instance = Vireo::ELOManager::GetInstance(m_window, m_window.GetCurrentRecordID(), GetObjectKey()))
        instance->SendCommand(command, {}, nullptr);
    return true;
}

Vireo::Error ActiveObject::DoSelectAll()
{
    if (SendExternalCommand(7))
        return {};
    XInteractiveText* text = GetText();
    if (!HasActiveText() || !text)
        return {};
    FinishInput();
    text->SelectAllCommand();
    MakeUndoDirty(true);
    return {};
}

bool ActiveObject::IsContainerActive() const
{
    return GetActiveKind() == kActiveContainer || GetActiveKind() == kActiveWebContainer;
}

Vireo::Error ActiveObject::DoPlayAction(bool, bool)
{
    // A reference to the stored value, not a copy, so that reloading a lost file works on the
    // field's own data.
    Vireo::DBData& value = GetData();
    ContainerData container(value, nullptr);
    // A reference whose file is gone offers to insert it again instead.
    if (container.GetKind() == ContainerData::kKind_Reference) {
        Vireo::UniversalPath found;
        if (container.GetAbsolutePath(m_window.GetFileUser().GetFile().GetPath().string(), found,
                ContainerData::kTestIfFileExists))
            return FLTR_TryReloadFileRefObject(m_window, value);
    }
    // Launching comes before the embedded case: an embedded value that can be launched is not
    // played as a sound.
    if (container.IsLaunchable())
        container.Launch(m_window);
    else if (container.GetKind() == ContainerData::kKind_Embedded)
        DoSoundPlayback();
    return {};
}

// The stored sound is kept in machine order, as the player wants it.
void ActiveObject::DoSoundPlayback()
{
    CAWaitCursor busy;
    const std::vector<uint8_t>* sound = GetData().GetBinary().GetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar::kType_snd));
    if (!sound || sound->empty())
        return;
    // The player takes a handle, a pointer to a pointer, so the bytes are copied into *handle. The
    // handle belongs to this method and is disposed of after the call, whatever the player
    // returned.
    char** handle = XNewHandle(long(sound->size()));
    if (!handle)
        return;
    std::memcpy(*handle, sound->data(), sound->size());
    (void)AVAudioPlaySndResource(handle);
    XDisposeHandle(handle);
}

// Copy changes nothing and needs no BeginModify. The other edits change a local value, which is
// written back only on success; EndModify is told whether the change stands. Cut and clear share
// kUndoClear and both end with an empty value.
Vireo::Error ActiveObject::EditContainer(ContainerEdit edit)
{
    Vireo::DBData value = GetData();
    const bool copies = edit == ContainerEdit::kCopy || edit == ContainerEdit::kCut;
    // Copying or cutting an empty container leaves the clipboard as it is.
    if (copies && value.IsEmpty())
        return {};
    if (edit == ContainerEdit::kCopy) {
        ContainerTransfer(value, nullptr).CopyToClipboard(m_window);
        return {};
    }
    if (Vireo::Error e = BeginModify(edit == ContainerEdit::kPaste ? kUndoPaste : kUndoClear))
        return e;
    // The clipboard is written only after BeginModify has succeeded, so a refused cut does not
    // replace its content.
    if (edit == ContainerEdit::kCut)
        ContainerTransfer(value, nullptr).CopyToClipboard(m_window);
    Vireo::Error result;
    if (edit == ContainerEdit::kPaste) {
        result = ContainerTransfer(value, nullptr).Paste(m_window, nullptr);
        // A clipboard with nothing usable leaves the value as it was.
        if (!result && value.IsEmpty()) {
            EndModify(false);
            Beep();
            return {};
        }
    } else {
        value = Vireo::DBData();
    }
    if (!result)
        GetData() = value;
    EndModify(!result);
    if (result)
        return result;
    // Reached only after a successful change; copies, refusals and failed pastes have returned
    // before this.
    SetTypedSinceEntry();
    ContainerValueChanged();
    return {};
}

void ActiveObject::ContainerValueChanged()
{
    if (LayoutObjectRenderProxyManager* manager = m_window.GetLayoutObjectRenderProxyManager())
        manager->NotifyChangeInLayoutObjectFieldData(GetObjectKey());
}

Vireo::Error ActiveObject::DoCopy()
{
    if (SendExternalCommand(5))
        return {};
    if (IsContainerActive())
        return EditContainer(ContainerEdit::kCopy);
    XInteractiveText* text = GetText();
    if (!HasActiveText() || !text)
        return {};
    // A concealed field's text is a secret, and a field without access shows
    // no value: neither reaches the clipboard.
    if (IsConcealed()
        || (GetWindow().GetUserMode() == Vireo::DataEntryView::kBrowseMode
            && Vireo::IsFieldValueHidden(GetWindow(), GetField(), GetPortalAlias()))) {
        Beep();
        return {};
    }
    // With nothing selected the clipboard keeps its content, because Clear comes later.
    if (text->GetSelectionStart() == text->GetSelectionEnd())
        return {};
    Vireo::Text selection;
    CopySelection(*text, text->GetSelectionStart(), text->GetSelectionEnd(), selection);
    XScrap::Clear();
    XScrap::PutText(selection, m_fontMapper.get(), true);
    return {};
}

Vireo::Error ActiveObject::DoCut()
{
    if (SendExternalCommand(4))
        return {};
    if (IsContainerActive())
        return EditContainer(ContainerEdit::kCut);
    XInteractiveText* text = GetText();
    if (!HasActiveText() || !text)
        return {};
    if (IsConcealed()) {
        Beep();
        return {};
    }
    if (text->GetSelectionStart() == text->GetSelectionEnd())
        return {};
    // Write access comes before the copy, so a refused cut changes neither the clipboard nor the
    // text.
    if (Vireo::Error e = GrabWriteAccess(false, true))
        return e;
    // The copy reads the selection and so has to run before EraseSelection removes it.
    DoCopy();
    ResetUndo(kUndoDelete);
    MakeUndoDirty(true);
    text->EraseSelection(true);
    SetTypedSinceEntry();
    return {};
}

// The source depends on given: null means the clipboard, an empty string means clear, and other
// text is inserted as it is. Styles are applied only for clipboard text, and only when plain is
// false.
Vireo::Error ActiveObject::DoPaste(bool plain, const Vireo::unistring* given)
{
    if (SendExternalCommand(given && given->empty() ? 8 : 6))
        return {};
    // Clear pastes nothing.
    if (IsContainerActive())
        return EditContainer(given && given->empty() ? ContainerEdit::kClear : ContainerEdit::kPaste);
    XInteractiveText* text = GetText();
    if (!HasActiveText() || !text)
        return {};
    if (given)
        return PasteAtSelection(*given, given->empty() ? kUndoClear : kUndoPaste);
    Vireo::Text pasted;
    if (!XScrap::GetText(pasted, m_fontMapper.get(), !plain))
        return {};
    // Noted before pasting, since the selection moves with the inserted text. The smaller end is
    // where the text goes in, whichever way the selection was made.
    const uint32_t at = std::min(text->GetSelectionStart(), text->GetSelectionEnd());
    // PasteAtSelection changes its own copy of the characters. The text in pasted keeps its CR LF
    // pairs, which are needed below to work out the offsets.
    const Vireo::unistring chars(pasted.GetString());
    if (Vireo::Error e = PasteAtSelection(chars, chars.empty() ? kUndoClear : kUndoPaste))
        return e;
    if (plain)
        return {};
    // The style runs count the characters of the original clipboard text, but the field now holds
    // one character for each CR LF pair. The offsets of the dropped line feeds let PastedOffset
    // convert between the two.
    std::vector<uint32_t> gone;
    const std::u16string& units = pasted.GetString().str();
    for (size_t i = 1; i < units.size(); ++i)
        if (units[i] == u'\n' && units[i - 1] == u'\r')
            gone.push_back(uint32_t(i));
    const auto& runs = pasted.CharacterStyles();
    for (size_t i = 0; i < runs.RunCount(); ++i) {
        const uint32_t start = PastedOffset(gone, runs.GetRun(i).start);
        const uint32_t end = PastedOffset(gone, i + 1 < runs.RunCount() ? runs.GetRun(i + 1).start : pasted.GetLength());
        // Runs are relative to the pasted text, so the insertion point is added.
        if (end > start)
            text->SetStyle(at + start, end - start, runs.GetRun(i).style, Vireo::Text::kReplaceStyle);
    }
    const auto& paragraphs = pasted.ParagraphStyles();
    for (size_t i = 0; i < paragraphs.RunCount(); ++i) {
        const uint32_t start = PastedOffset(gone, paragraphs.GetRun(i).start);
        const uint32_t end
            = PastedOffset(gone, i + 1 < paragraphs.RunCount() ? paragraphs.GetRun(i + 1).start : pasted.GetLength());
        if (end > start)
            text->SetStyle(at + start, end - start, paragraphs.GetRun(i).style);
    }
    return {};
}

Vireo::Error ActiveObject::InsertData(int16_t operation, const Vireo::DBData& value, bool)
{
    if (!HasActiveText() || !GetText())
        return {};
    return PasteAtSelection(value.GetAsText(), operation);
}

// The caller must have checked that there is a text object; it is used here without a test.
// Refused write access returns before input, undo state or text are touched.
Vireo::Error ActiveObject::PasteAtSelection(Vireo::unistring pasted, int16_t operation)
{
    XInteractiveText* text = GetText();
    // Pairs are reduced before single line feeds are replaced. In the other order a CR LF would
    // turn into two paragraph ends, and the offsets from PastedOffset would no longer fit.
    pasted.ReduceCRLFtoCR();
    pasted.ReplaceAll(u"\n", u"\r");
    if (Vireo::Error e = GrabWriteAccess(false, true))
        return e;
    FinishInput();
    ResetUndo(operation);
    // The next change is a step of its own.
    MakeUndoDirty(true);
    if (Vireo::Error e = text->InputSelection(pasted))
        return e;
    text->InternalHandleError(true);
    SetTypedSinceEntry();
    return {};
}

// The active container holds a sound or a movie that plays.
bool ActiveObject::HoldsPlayableMedia() const
{
    if (!IsContainerActive() || GetData().IsEmpty())
        return false;
    // A local copy is examined, so this const method leaves the stored value alone.
    Vireo::DBData value = GetData();
    const int32_t type = ContainerData(value, nullptr).GetType();
    return type == ContainerData::kContent_Sound || type == ContainerData::kContent_Movie;
}

// Commands other than the two container ones and kOpenURL are refused. A true result for kOpenURL
// also proves that the text object exists, which HandleCommand relies on.
bool ActiveObject::UpdateCommand(int command) const
{
    if (command == cmd::kPlaySound || command == cmd::kRedrawContainer)
        return HoldsPlayableMedia();
    XInteractiveText* text = GetText();
    if (command != cmd::kOpenURL || !text || GetFieldDefinition().dataType != Vireo::DBDataType::kText
        || text->GetLength() == 0)
        return false;
    Vireo::unistring url;
    // Only whether an address was found matters here; HandleCommand searches again to get the
    // address itself.
    return XFindURL(url, text->GetBuffer(), text->GetSelectionStart(), text->GetSelectionEnd());
}

void ActiveObject::HandleCommand(int command)
{
    if (!UpdateCommand(command))
        return;
    if (command == cmd::kPlaySound) {
        DoPlayAction(false, true);
        return;
    }
    if (command == cmd::kRedrawContainer) {
        // An active web container can pass the test above too, but for it no window update is
        // made.
        if (GetActiveKind() == kActiveContainer)
            m_window.UpdateWindow(false, false);
        return;
    }
    XInteractiveText* text = GetText();
    Vireo::unistring url;
    XFindURL(url, text->GetBuffer(), text->GetSelectionStart(), text->GetSelectionEnd());
    // An address in field data comes from outside: the product's own URLs
    // open files and run scripts only after the user confirms, other
    // schemes than http, https and mailto likewise (the opener asks).
    TNURL product(url);
    if (product.IsTNURL()) {
        product.HandleOpen(TNURL::kFromOutside);
        return;
    }
    XSendURL(url);
}

// False means the click has been finished here, as for a field that selects everything on entry.
// With true, FinishMouseClickInActiveText has not run yet.
bool ActiveObject::MouseClickInActiveText(bool flag)
{
    PAGE_HideRulerHairs(m_window);
    PAGE_HideRulerHilite(m_window);
    FinishInput();
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    if (flag && f && (f->GetFieldFlags() & Vireo::FieldLayoutObject::kSelectAllOnEntry)) {
        FinishMouseClickInActiveText(false);
        return false;
    }
    return true;
}

// The argument is ignored, so both values do the same.
void ActiveObject::FinishMouseClickInActiveText(bool)
{
    m_textFromList = false;
    BRWS_SpellingClick(*this);
}
