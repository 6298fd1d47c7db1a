#pragma once

#include "Plinth/Task.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class NSWindow;
class ProgressModel;
class ProgressUI;

// The client's handler of long tasks: a busy cursor once the running task
// has taken the cursor delay, a progress dialog of the task's kind after the
// dialog delay, cancellation by the cancel key or the dialog's stop button,
// and the count of reasons to postpone window updates. Any thread may call
// it; its state is kept under one lock and only the main thread touches the
// cursor, the dialog and the event queue. What another thread changes there
// is brought up to date by the next call on the main thread.
class TNTaskHandler : public Vireo::TaskHandler {
public:
    TNTaskHandler();
    ~TNTaskHandler() override;
    TNTaskHandler(const TNTaskHandler&) = delete;
    TNTaskHandler& operator=(const TNTaskHandler&) = delete;

    static TNTaskHandler& GetDefaultHandler();

    bool CanPresentUI() const override { return true; }
    void Begin(Vireo::Task* task, const Vireo::unistring* text) override;
    void Reset(Vireo::Task* task, const Vireo::unistring* text) override;
    void End(Vireo::Task* task) override;
    bool Continue(Vireo::Task* task) override;
    virtual void OpenProgressDialog();

    // The window of the open progress dialog, or null.
    NSWindow* GetProgressDialog() const;
    ProgressModel* GetProgressModel() const;
    void UpdateProgressDialog();

    // For loops without a task: false when the user cancelled.
    static bool ContinueWork();
    static bool DidUserAbort(ProgressUI* ui);

    uint16_t GetCurrentKind() const;
    size_t GetStackDepth() const;
    Vireo::unistring GetTopMessage() const;
    Vireo::unistring GetItemName() const;
    bool IsCursorPushed() const;

    void SetCursorDelay(uint32_t seconds);
    void SetDialogDelay(uint32_t seconds);
    void SetPollAlways(bool on);
    // The thread that may do user-interface work; the constructing one until set.
    void SetMainThread(std::thread::id id);

    static int16_t GetTaskCount();
    static bool IsLogPathSet();
    static std::string GetLogFilePath();
    // Set by the file recovery around its work (the log beside the file).
    static void SetLogFilePath(const std::string& path);
    static void ClearLogFilePath();
    static void SetDoingConsistencyCheck(bool on);
    // Opens the log file with the system's default application.
    static void SetLogFileOpener(std::function<void(const std::string&)> opener);
    static void OpenLogFile(const std::string& path);

private:
    struct Entry {
        Vireo::unistring message;
        Vireo::Task* task;
    };

    bool OnMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    uint32_t NowMs() const;
    void SetDialogMessage(const Vireo::unistring& message);
    void SetDialogButtonTitle(const Vireo::unistring& title);
    void CloseProgressDialog();
    void RefreshFromOtherThreads();
    void PushTaskCursor(Vireo::Task* task);

    std::unique_ptr<ProgressModel> m_model;
    std::unique_ptr<ProgressUI> m_progressUI;
    bool m_savedAnimation = true;
    uint16_t m_currentKind = 0;
    bool m_cursorPushed = false;
    uint32_t m_cursorDelay = 1;
    uint32_t m_dialogDelay = 2;
    bool m_pollAlways = false;
    uint32_t m_lastCancelCheck = 0;
    std::deque<Entry> m_taskStack;
    Vireo::unistring m_itemName;
    int32_t m_reentry = 0;
    uint32_t m_lastRefresh = 0;
    // Work of other threads' calls left for the main thread.
    bool m_uiStale = false;
    std::thread::id m_mainThread;
};

extern "C" short TNTaskHandlerCount();
