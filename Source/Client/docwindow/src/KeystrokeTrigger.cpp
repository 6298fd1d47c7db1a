/*
 * Holds a copy of a key-down event while a trigger script runs, lets the script read it as text
 * and modifiers, and replays it afterwards. PerformAction hands the event to the document window
 * once, with keystroke triggers allowed for that time and IsReplaying true. Cleanup cancels
 * pending input-method text in the active object.
 */
#include "docwindow/KeystrokeTrigger.h"

#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XKeyState.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TriggerState.h"

namespace {

constexpr unsigned kFirstFunctionKey = 20;
constexpr unsigned kLastFunctionKey = 38;
constexpr char16_t kFunctionKeyBase = 0xF6F0;

// A counter and not a flag, so that the end of a nested replay doesn't end the outer one.
int sReplaying = 0;

// One character for the keys that have no text of their own, 0 for the
// keys whose typed text is their text.
char16_t ControlCharacter(unsigned type)
{
    switch (type) {
    case 2: return 0x0002;
    case 3: return 0x0003;
    case 4: return 0x0004;
    case 5: return 0x0001;
    case 6: return 0x001C;
    case 7: return 0x001D;
    case 8: return 0x001E;
    case 9: return 0x001F;
    case 11: return 0x007F;
    case 12: return 0x0008;
    case 13: return 0x0018;
    case 14: return 0x001B;
    case 15: return 0x000A;
    case 16: return 0x000D;
    case 17: return 0x0009;
    default: break;
    }
    // The range maps onto consecutive characters: type 20 gives 0xF704 and type 38 gives 0xF716.
    if (type >= kFirstFunctionKey && type <= kLastFunctionKey)
        return char16_t(kFunctionKeyBase + type);
    return 0;
}

}

KeystrokeTrigger::KeystrokeTrigger(const CMacKeyDownEvent* event)
    : m_heldEvent(event ? event->Duplicate() : nullptr)
{
}

KeystrokeTrigger::~KeystrokeTrigger() = default;

bool KeystrokeTrigger::MapEventToString(const CMacKeyDownEvent& event, Vireo::unistring& text)
{
    // Keys pressed with Command have no keystroke text; the caller's text stays as it was.
    if (event.IsCommandKeyDown())
        return false;
    const char16_t c = ControlCharacter(XGetKeyDownType(event));
    // A control character takes precedence over the event's own text, which is used only when the
    // type maps to 0.
    text = c ? Vireo::unistring(std::u16string(1, c)) : event.GetInputText();
    return true;
}

bool KeystrokeTrigger::IsReplaying() { return sReplaying > 0; }

bool KeystrokeTrigger::GetKeystroke(Vireo::unistring& text) const
{
    // False once PerformAction has taken the event, as well as for a trigger made without one.
    return m_heldEvent && MapEventToString(*m_heldEvent, text);
}

int KeystrokeTrigger::GetModifierKeys() const
{
    return m_heldEvent ? ConvertToXplatModifierKeys(m_heldEvent->GetModifiers()) : 0;
}

void KeystrokeTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    if (!m_heldEvent)
        return;
    // Moving the event out first makes the replay a single one: a second or nested call finds
    // nothing held. From here on only locals and the window are used.
    std::unique_ptr<CMacKeyDownEvent> event = std::move(m_heldEvent);
    Vireo::ScriptRuntimeBase* runtime = window.GetFileUser().GetScriptRuntime();
    if (runtime)
        runtime->ClearActiveTriggerAction();
    // The old permission is kept and put back after the replay, so a script that had turned
    // keystroke triggers off finds them off again.
    const bool allowed = runtime ? runtime->GetAllowKeystrokeTrigger() : false;
    if (runtime)
        runtime->SetAllowKeystrokeTrigger(true);
    // In a window of another kind the event is used up without being replayed, but the runtime's
    // state is still restored.
    if (auto* doc = dynamic_cast<TNDocWindow*>(&window)) {
        ++sReplaying;
        doc->HandleKeyDown(*event);
        --sReplaying;
    }
    if (runtime) {
        runtime->SetAllowKeystrokeTrigger(allowed);
        runtime->SetWindowUpdateRequested(true);
    }
}

void KeystrokeTrigger::Cleanup(const Vireo::TriggerState& state)
{
    // Nothing is cancelled while the state is marked held.
    if (!state.window || state.held)
        return;
    if (Vireo::ActiveObjectBase* active = state.window->GetDataEntryModel().GetActiveObject())
        active->CancelIMEInput();
}
