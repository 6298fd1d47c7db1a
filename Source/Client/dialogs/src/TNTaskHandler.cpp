/*
 * Follows nested tasks and, as they run on, pushes a busy cursor and opens a progress dialog for
 * them. Begin picks a progress kind and message and stacks them, Continue polls for cancelling and
 * refreshes the display, and End unwinds the stack and restores the outer message. Begin, Reset
 * and End may run on other threads, where they leave the dialog alone and set m_uiStale; the main
 * thread catches up in RefreshFromOtherThreads. m_currentKind belongs to the first stacked entry
 * that has a kind and lasts until the stack empties.
 */
#include "dialogs/TNTaskHandler.h"

#include "AppKit/NSClock.h"
#include "DesignSurface/ScriptState.h"
#include "dialogs/CursorStack.h"
#include "dialogs/ProgressFactory.h"
#include "dialogs/ProgressModel.h"
#include "dialogs/ProgressUI.h"
#include "dialogs/UserCancel.h"
#include "framework/CMacApp.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "Plinth/ParamText.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

// One lock for the handler's state and its class data: tasks begin, step
// and end on any thread.
std::recursive_mutex& Lock()
{
    // Recursive because locked methods call others that lock again, as Begin does with
    // UpdateProgressDialog.
    static std::recursive_mutex lock;
    return lock;
}

// Counts tasks begun and not yet ended, including those that get no stack entry.
int16_t sTaskCount = 0;
std::string sLogFilePath;
bool sLogPathIsSet = false;
bool sDoingConsistencyCheck = false;
std::function<void(const std::string&)> sLogFileOpener;

// 12 ticks are 0.2 seconds.
constexpr uint32_t kContinueWorkDelay = 12; // sixtieths of a second
uint64_t sLastContinueWork = 0;
bool sContinueWorkChecked = false;

// Both intervals are milliseconds, compared with NowMs.
constexpr uint32_t kCancelCheckInterval = 500;
constexpr uint32_t kRefreshInterval = 750;

// Begin raises gSuppressUpdates and End lowers it by this same test, so a task's type must not
// change while it runs.
bool SuppressesUpdates(int32_t type)
{
    return !(type == 9 || type == 303 || type == 304 || type == 1297 || type == 2302);
}

bool IsImportKind(uint16_t kind) { return kind == 14113 || kind == 14117 || kind == 14118; }

Vireo::unistring Res(int16_t list, int16_t index) { return XGetResString(list, index); }

// What a beginning task contributes: its entry's message and progress kind,
// and whether its text names the item.
struct Choice {
    // False means the task gets no stack entry. A kind of 0 with a message changes the text
    // without naming a progress kind.
    bool applies = false;
    uint16_t kind = 0;
    Vireo::unistring message;
    bool textIsItemName = false;
};

Choice Chosen(uint16_t kind, Vireo::unistring message = {}, bool itemName = false)
{
    return Choice {true, kind, std::move(message), itemName};
}

// Maps a task type, given the kind already showing, to what it adds. Many entries apply only with
// no current kind. Type 4 alone gives kind 5038 and takes text as the item name; inside kind 14101
// it gives only message 129/36. enclosing is the number of tasks running before this one.
Choice ChooseEngineEntry(int32_t type, uint16_t current, const Vireo::unistring* text, int enclosing)
{
    const bool none = current == 0;
    switch (type) {
    case 4:
    case 147:
        if (none)
            return Chosen(5038, {}, true);
        if (current == 5038)
            return Chosen(0, Res(129, 40), true);
        if (current == 14100)
            return Chosen(0, Res(329, 829));
        if (current == 14101)
            return Chosen(0, Res(129, type == 4 ? 36 : 37));
        // Stacks an entry with no message, so the import's text stays; End checks for this case.
        if (IsImportKind(current))
            return Chosen(current);
        return {};
    case 6:
        return none ? Chosen(1299, Res(329, 1698)) : Choice {};
    case 7:
        if (none) {
            if (!sDoingConsistencyCheck)
                return Chosen(1401, Res(329, 1703));
            Vireo::unistring message = Res(329, 1704);
            Vireo::unistring name;
            // Only the file name is shown: /a/b.c gives b.c.
            if (text)
                name = Vireo::unistring::FromUTF8(std::filesystem::path(text->ToUTF8()).filename().string());
            Vireo::Unicode::ParamText(message, name, {}, {}, {});
            return Chosen(1299, message);
        }
        return current == 14100 ? Chosen(0, Res(329, 830)) : Choice {};
    case 8:
    case 149:
        return none ? Chosen(1293) : Choice {};
    case 10:
        return none ? Chosen(14116, {}, true) : Choice {};
    case 11:
        // Deeper nesting, with two or more enclosing tasks, adds nothing.
        return IsImportKind(current) && enclosing == 1 ? Chosen(current) : Choice {};
    case 113:
        return none ? Chosen(1294) : Choice {};
    case 114:
        if (none)
            return Chosen(1295);
        if (current == 5038)
            return Chosen(0, Res(129, 39), true);
        if (current == 14101)
            return Chosen(0, Res(129, 38));
        return {};
    case 130:
        return none ? Chosen(1280) : Choice {};
    case 131:
    case 132: {
        Vireo::unistring message = Res(329, type == 131 ? 1699 : 1700);
        if (text && !text->empty()) {
            message += std::u16string_view(Res(129, 1018));
            message += std::u16string_view(*text);
            message += std::u16string_view(Res(129, 1019));
        }
        return Chosen(1285, message);
    }
    case 135:
        return none ? Chosen(1290, {}, true) : Choice {};
    case 137:
    case 138:
        return none ? Chosen(1283) : Choice {};
    case 139:
        return none ? Chosen(1281, Res(129, 1013)) : Choice {};
    case 140:
        return none ? Chosen(1281, Res(129, 1012)) : Choice {};
    case 142:
        // Applies whatever the current kind. As the outermost entry it leaves m_currentKind at 0,
        // so no dialog opens for it.
        return Chosen(0, Res(129, 1016));
    case 143:
        return none ? Chosen(1286) : Choice {};
    case 144:
        return none ? Chosen(1287) : Choice {};
    case 145:
        return none ? Chosen(1292, Res(329, 2635)) : Choice {};
    case 148:
        return none ? Chosen(1289) : Choice {};
    case 150:
        return Chosen(14100, Res(329, 828), true);
    case 151:
        return Chosen(0, Res(329, 829));
    case 152:
        return Chosen(0, Res(329, 830));
    case 160:
        return none ? Chosen(1282) : Choice {};
    case 161:
        return none ? Chosen(1288) : Choice {};
    case 170:
        return Chosen(14101, Res(329, 524), true);
    case 171:
        return Chosen(0, Res(129, 19));
    case 172:
        return Chosen(0, Res(129, 20));
    case 175:
        return Chosen(14112);
    case 183:
        return Chosen(14120);
    case 301:
        return none ? Chosen(1298, Res(329, 1587), true) : Choice {};
    case 302:
        return Chosen(23023, Res(329, 1922));
    default:
        // Types 153 to 159 map onto strings 831 to 837, so 155 gives 833.
        if (type >= 153 && type <= 159)
            return Chosen(0, Res(329, static_cast<int16_t>(831 + type - 153)));
        return {};
    }
}

// The item name split at carriage returns; bracketed parts are not split.
std::vector<Vireo::unistring> SplitLines(const Vireo::unistring& name)
{
    // Empty pieces are dropped. Writing CR for the return, "A CR B(1 CR 2)" gives "A" and "B(1 CR
    // 2)"; after an unclosed bracket nothing more is split.
    std::vector<Vireo::unistring> tokens;
    Vireo::unistring token;
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        if (c == 13 && depth == 0) {
            if (!token.empty())
                tokens.push_back(token);
            token = {};
            continue;
        }
        token += c;
    }
    if (!token.empty())
        tokens.push_back(token);
    return tokens;
}

}

TNTaskHandler::TNTaskHandler()
    : m_mainThread(std::this_thread::get_id())
{
}

TNTaskHandler::~TNTaskHandler()
{
    // The UI was created with a plain pointer to the model, so it goes first.
    m_progressUI.reset();
    m_model.reset();
}

TNTaskHandler& TNTaskHandler::GetDefaultHandler()
{
    // The constructor records the calling thread as the main one, so the first call belongs on the
    // main thread unless SetMainThread follows.
    static TNTaskHandler handler;
    return handler;
}

uint32_t TNTaskHandler::NowMs() const { return static_cast<uint32_t>(NSClock::Current().now() * 1000.0); }

// Counts the task, registers it with the base, then decides what it shows. The early returns after
// that skip only the display: the counters are already raised, and End lowers them for every task.
void TNTaskHandler::Begin(Vireo::Task* task, const Vireo::unistring* text)
{
    if (!task)
        return;
    std::lock_guard guard(Lock());
    if (OnMainThread())
        RefreshFromOtherThreads();
    ++sTaskCount;
    // While a script runs, a task may be cancelled only if the script allows it and no trigger is
    // pending.
    if (SCRIPT_IsRunning() && (!SCRIPT_IsUserAbortAllowed() || SCRIPT_IsTriggerPending()))
        task->SetAbortable(false);
    // Read before TaskHandler::Begin registers the task, so 0 means this one is outermost.
    const int enclosing = GetRunningCount();
    // Restarts the interval, so without m_pollAlways the first poll comes at least 500 ms into the
    // outermost task.
    if (enclosing == 0)
        m_lastCancelCheck = NowMs();
    task->SetBeginTime(NowMs());
    TaskHandler::Begin(task, text);
    const int32_t type = task->GetType();
    if (SuppressesUpdates(type))
        ++gSuppressUpdates;

    if (type == 7 && text) {
        std::filesystem::path given(text->ToUTF8());
        // The log sits beside the given file, under the name in resource 151/0.
        sLogFilePath = (given.parent_path() / Res(151, 0).ToUTF8()).string();
        sLogPathIsSet = true;
    }
    // Type 5 only changes the dialog's button and is never stacked; End has its own branch for it.
    if (type == 5) {
        if (OnMainThread())
            SetDialogButtonTitle(Res(329, 117));
        else
            m_uiStale = true;
        return;
    }

    Choice choice;
    // Types from 1000 up are themselves progress kinds: 14114 becomes kind 14114.
    if (type >= 1000) {
        choice = Chosen(static_cast<uint16_t>(type), type == 14114 ? Res(329, 1710) : Vireo::unistring(), true);
    } else {
        choice = ChooseEngineEntry(type, m_currentKind, text, enclosing);
    }
    if (!choice.applies)
        return;
    if (choice.textIsItemName && text)
        m_itemName = *text;
    // An outermost find of type 4 shows its dialog only for a named item.
    if (type == 4 && choice.kind == 5038 && m_itemName.empty())
        return;
    if (choice.kind == 0 && choice.message.empty())
        return;
    // The entry holds a plain task pointer, so End must be called before the task is destroyed.
    m_taskStack.push_back({choice.message, task});
    if (m_currentKind == 0)
        m_currentKind = choice.kind;
    if (choice.message.empty())
        return;
    if (!OnMainThread()) {
        m_uiStale = true;
        return;
    }
    UpdateProgressDialog();
    SetDialogMessage(choice.message);
}

void TNTaskHandler::Reset(Vireo::Task* task, const Vireo::unistring* text)
{
    std::lock_guard guard(Lock());
    TaskHandler::Reset(task, text);
    if (!task || !text || m_taskStack.empty())
        return;
    Vireo::unistring message = *text;
    // Type 145 takes text as a name to fit into string 2636, and empty text as a return to the
    // general message.
    if (task->GetType() == 145) {
        if (message.empty()) {
            message = Res(329, 2635);
        } else {
            message = Res(329, 2636);
            Vireo::Unicode::ParamText(message, *text, {}, {}, {});
        }
    }
    if (m_taskStack.back().task == task)
        m_taskStack.back().message = message;
    if (!OnMainThread()) {
        m_uiStale = true;
        return;
    }
    RefreshFromOtherThreads();
    SetDialogMessage(message);
    UpdateProgressDialog();
}

// Removes the task's entry, brings the outer display back, and undoes each count made in Begin. On
// another thread the display work is left to m_uiStale.
void TNTaskHandler::End(Vireo::Task* task)
{
    if (!task)
        return;
    std::lock_guard guard(Lock());
    const bool main = OnMainThread();
    if (main)
        RefreshFromOtherThreads();
    TaskHandler::End(task);
    // An entry below the top (tasks of several threads end in any order) is
    // dropped without touching the top, so no entry outlives its task.
    auto below = std::find_if(m_taskStack.begin(), m_taskStack.end(), [task](const Entry& e) { return e.task == task; });
    if (below != m_taskStack.end() && m_taskStack.size() > 1 && &*below != &m_taskStack.back())
        m_taskStack.erase(below);
    if (!m_taskStack.empty() && m_taskStack.back().task == task) {
        if (m_taskStack.size() == 1) {
            // Closed before the pop, because CloseProgressDialog makes a last update from the top
            // entry's task.
            if (main)
                CloseProgressDialog();
            else
                m_uiStale = true;
            m_currentKind = 0;
            m_taskStack.pop_back();
        } else {
            m_taskStack.pop_back();
            if (main) {
                UpdateProgressDialog();
                const Vireo::unistring& top = m_taskStack.back().message;
                // An import entry without a message must not blank the text on screen.
                if (!(IsImportKind(m_currentKind) && top.empty()))
                    SetDialogMessage(top);
            } else {
                m_uiStale = true;
            }
        }
    }
    // Once nothing runs, the cursor and item name are reset even for tasks that were never
    // stacked.
    if (!IsRunning()) {
        if (m_cursorPushed && main) {
            PopCursor();
            m_cursorPushed = false;
        } else if (m_cursorPushed) {
            m_uiStale = true;
        }
        m_itemName = {};
    } else if (task->GetType() == 5 && m_progressUI) {
        // The stop button shows again; another thread leaves the dialog to
        // the main thread.
        ClearAbort();
        if (main) {
            SetDialogButtonTitle(Res(329, 117));
            m_model->mAbortRequest.Set(false);
        }
    }
    const int32_t type = task->GetType();
    if (SuppressesUpdates(type))
        --gSuppressUpdates;
    if (type == 7) {
        sLogFilePath.clear();
        sLogPathIsSet = false;
    }
    --sTaskCount;
}

// Returns false to stop the task. Only the main thread polls and draws; others return the base's
// answer at once.
bool TNTaskHandler::Continue(Vireo::Task* task)
{
    bool result = TaskHandler::Continue(task);
    if (!OnMainThread())
        return result;
    std::lock_guard guard(Lock());
    // Polling or running the modal session can lead back here on the same thread, which the
    // recursive lock would let through, so the counter stops it.
    if (m_reentry)
        return result;
    ++m_reentry;
    RefreshFromOtherThreads();
    const uint32_t now = NowMs();
    if (m_pollAlways || now - m_lastCancelCheck >= kCancelCheckInterval) {
        m_lastCancelCheck = now;
        if (CheckEventQueueForUserCancel() || DidUserAbort(m_progressUI.get())) {
            SetAbort();
            // An abort request leaves result true for a task that is not abortable.
            result = !(task ? task->IsAbortable() : IsAbortable());
            // Makes the refresh below due in this same call.
            m_lastRefresh = 0;
        }
    }
    if (now - m_lastRefresh >= kRefreshInterval) {
        m_lastRefresh = now;
        Vireo::Task* timed = m_taskStack.empty() ? task : m_taskStack.back().task;
        // Whole seconds, as the delays are: 2900 ms counts as 2.
        const uint32_t elapsed = timed ? timed->GetElapsedTime(now) / 1000 : 0;
        if (!m_cursorPushed && elapsed >= m_cursorDelay)
            PushTaskCursor(task);
        if (m_currentKind != 0) {
            if (!m_progressUI && elapsed >= m_dialogDelay)
                OpenProgressDialog();
            UpdateProgressDialog();
            if (m_progressUI && m_progressUI->HasModalSession())
                m_progressUI->RunModalSession();
        }
    }
    --m_reentry;
    return result;
}

void TNTaskHandler::PushTaskCursor(Vireo::Task* task)
{
    unsigned char kind = kCursorBusy;
    if (IsAbortable() && !IsAborted())
        kind = kCursorCmdPeriod;
    else if (task && task->GetType() == 3)
        kind = 7;
    else if (task && task->GetType() == 2)
        kind = 5;
    PushCursor(kind);
    m_cursorPushed = true;
}

// Does nothing off the main thread, while the application is hidden, or without a kind or entry.
// If no model or UI can be made, the members stay empty and Continue tries again at a later
// refresh.
void TNTaskHandler::OpenProgressDialog()
{
    std::lock_guard guard(Lock());
    if (!OnMainThread() || IsApplicationHidden() || m_currentKind == 0 || m_progressUI || m_taskStack.empty())
        return;
    Vireo::Task* top = m_taskStack.back().task;
    std::unique_ptr<ProgressModel> model = ProgressFactory::Create(m_currentKind, top->IsAbortable());
    if (!model)
        return;
    model->SetProgress(static_cast<double>(top->GetMinimum()), static_cast<double>(top->GetCurrentValue()),
        static_cast<double>(top->GetMaximum()));
    std::vector<Vireo::unistring> lines = SplitLines(m_itemName);
    // Only the first two lines are shown.
    if (lines.size() >= 2) {
        model->SetNameLine1(lines[0]);
        model->mStatus.Notify();
        model->SetNameLine2(lines[1]);
    } else if (model->ThirdLineTakesSecondName()) {
        model->SetNameLine2(m_itemName);
    } else {
        model->SetNameLine1(m_itemName);
    }
    model->mStatus.Notify();
    std::unique_ptr<ProgressUI> ui = ProgressUI::Create(model.get());
    if (!ui)
        return;
    // SetDialogMessage works through these members, so they are set before it is called.
    m_model = std::move(model);
    m_progressUI = std::move(ui);
    const Vireo::unistring& message = m_taskStack.back().message;
    if (!message.empty())
        SetDialogMessage(message);
    // The view system has no animation switch yet; the saved value is kept
    // so that closing restores what opening found.
    m_savedAnimation = true;
    m_progressUI->SetVisible(true);
    m_progressUI->BeginModalSession();
}

void TNTaskHandler::CloseProgressDialog()
{
    if (!m_progressUI)
        return;
    UpdateProgressDialog();
    // Taken out of the member first, so a call arriving while the session ends finds no dialog.
    // The UI is destroyed before the model it points to.
    std::unique_ptr<ProgressUI> ui = std::move(m_progressUI);
    ui->EndModalSession();
    ui.reset();
    m_model.reset();
}

// Replays on the main thread what other threads left undone; callers hold the lock. An empty stack
// means the last entry ended elsewhere, so the dialog closes.
void TNTaskHandler::RefreshFromOtherThreads()
{
    if (!m_uiStale)
        return;
    m_uiStale = false;
    if (m_cursorPushed && !IsRunning()) {
        PopCursor();
        m_cursorPushed = false;
    }
    if (m_taskStack.empty()) {
        CloseProgressDialog();
        return;
    }
    UpdateProgressDialog();
    if (!m_taskStack.back().message.empty())
        SetDialogMessage(m_taskStack.back().message);
}

void TNTaskHandler::UpdateProgressDialog()
{
    std::lock_guard guard(Lock());
    if (!m_progressUI || !m_model || m_taskStack.empty())
        return;
    Vireo::Task* top = m_taskStack.back().task;
    m_model->SetProgress(static_cast<double>(top->GetMinimum()), static_cast<double>(top->GetCurrentValue()),
        static_cast<double>(top->GetMaximum()));
    m_model->SetAbortAllowed(top->IsAbortable());
}

void TNTaskHandler::SetDialogMessage(const Vireo::unistring& message)
{
    if (!m_progressUI || !m_model || !m_model->ShowsMessage())
        return;
    m_model->SetMessage(message);
    m_model->mStatus.Notify();
}

void TNTaskHandler::SetDialogButtonTitle(const Vireo::unistring& title)
{
    if (!m_progressUI || !m_model)
        return;
    m_model->SetButtonTitle(title);
    m_model->mStatus.Notify();
}

NSWindow* TNTaskHandler::GetProgressDialog() const
{
    // The lock covers only the lookup; the pointer is good while the dialog stays open.
    std::lock_guard guard(Lock());
    return m_progressUI ? m_progressUI->GetDialogWindowPtr() : nullptr;
}

ProgressModel* TNTaskHandler::GetProgressModel() const
{
    std::lock_guard guard(Lock());
    return m_progressUI ? m_model.get() : nullptr;
}

bool TNTaskHandler::DidUserAbort(ProgressUI* ui)
{
    ProgressModel* model = ui ? ui->GetModel() : nullptr;
    if (!model)
        return false;
    std::string logPath;
    {
        std::lock_guard guard(Lock());
        if (sLogPathIsSet && model->mOpenLogRequest.Get())
            logPath = sLogFilePath;
    }
    if (!logPath.empty()) {
        if (sLogFileOpener)
            sLogFileOpener(logPath);
        // Cleared so that one request opens the log once. Without a log path the request stays
        // pending.
        model->mOpenLogRequest.Set(false);
    }
    return model->mAbortRequest.Get();
}

// Polls for cancelling without needing a task, and not again until more than 12 ticks have passed:
// after a poll at tick 600, 612 returns true at once and 613 polls again.
bool TNTaskHandler::ContinueWork()
{
    const uint64_t tick = static_cast<uint64_t>(NSClock::Current().now() * 60.0);
    if (sContinueWorkChecked && tick - sLastContinueWork <= kContinueWorkDelay)
        return true;
    sContinueWorkChecked = true;
    sLastContinueWork = tick;
    const bool cancelled = CheckEventQueueForUserCancel();
    if (!cancelled)
        ChangeCursor(kCursorBusy);
    return !cancelled;
}

uint16_t TNTaskHandler::GetCurrentKind() const
{
    std::lock_guard guard(Lock());
    return m_currentKind;
}

size_t TNTaskHandler::GetStackDepth() const
{
    std::lock_guard guard(Lock());
    return m_taskStack.size();
}

Vireo::unistring TNTaskHandler::GetTopMessage() const
{
    std::lock_guard guard(Lock());
    return m_taskStack.empty() ? Vireo::unistring() : m_taskStack.back().message;
}

Vireo::unistring TNTaskHandler::GetItemName() const
{
    std::lock_guard guard(Lock());
    return m_itemName;
}

bool TNTaskHandler::IsCursorPushed() const
{
    std::lock_guard guard(Lock());
    return m_cursorPushed;
}

// Takes whole seconds, compared with the elapsed time in Continue.
void TNTaskHandler::SetCursorDelay(uint32_t seconds)
{
    std::lock_guard guard(Lock());
    m_cursorDelay = seconds;
}

void TNTaskHandler::SetDialogDelay(uint32_t seconds)
{
    std::lock_guard guard(Lock());
    m_dialogDelay = seconds;
}

// Lifts the 500 ms wait between polls in Continue.
void TNTaskHandler::SetPollAlways(bool on)
{
    std::lock_guard guard(Lock());
    m_pollAlways = on;
}

void TNTaskHandler::SetMainThread(std::thread::id id)
{
    std::lock_guard guard(Lock());
    m_mainThread = id;
}

int16_t TNTaskHandler::GetTaskCount()
{
    std::lock_guard guard(Lock());
    return sTaskCount;
}

bool TNTaskHandler::IsLogPathSet()
{
    std::lock_guard guard(Lock());
    return sLogPathIsSet;
}

std::string TNTaskHandler::GetLogFilePath()
{
    std::lock_guard guard(Lock());
    return sLogFilePath;
}

// A later task of type 7 that brings a text replaces this path, and the end of a type 7 task
// clears it.
void TNTaskHandler::SetLogFilePath(const std::string& path)
{
    std::lock_guard guard(Lock());
    sLogFilePath = path;
    sLogPathIsSet = true;
}

void TNTaskHandler::ClearLogFilePath()
{
    std::lock_guard guard(Lock());
    sLogFilePath.clear();
    sLogPathIsSet = false;
}

void TNTaskHandler::SetDoingConsistencyCheck(bool on)
{
    std::lock_guard guard(Lock());
    sDoingConsistencyCheck = on;
}

void TNTaskHandler::SetLogFileOpener(std::function<void(const std::string&)> opener)
{
    std::lock_guard guard(Lock());
    sLogFileOpener = std::move(opener);
}

void TNTaskHandler::OpenLogFile(const std::string& path)
{
    std::function<void(const std::string&)> opener;
    {
        std::lock_guard guard(Lock());
        // Copied so that the opener runs without this method holding the lock.
        opener = sLogFileOpener;
    }
    if (opener)
        opener(path);
}

extern "C" short TNTaskHandlerCount() { return TNTaskHandler::GetTaskCount(); }
