#pragma once

#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"

#include <cstdint>

// The values of one progress dialog, each change announced through a
// subject. The task handler feeds it; the dialog's controller shows it.
class ProgressModel {
public:
    // The window layout; the controller loads the nib of that name.
    enum DialogType : int32_t {
        kProgress = 0,
        kProgressWithLowerButton = 1,
        kProgressWithTwoStatus = 2,
        kProgressWithTwoLines = 3,
        kProgressWithSecondStatusBelow = 4,
        kFindProgress = 5,
        kRecoverFileProgress = 6,
        kOnOpenConsistencyCheckProgress = 7,
        kDevToolProgress = 8,
        kFileFormatConversion = 9,
    };
    // The nib of a dialog type; empty for a value without one.
    static const char* NibName(int32_t type);

    ProgressModel(Vireo::unistring title, Vireo::unistring buttonTitle, DialogType type, uint32_t statusLines,
        bool abortAllowed);
    ProgressModel(const ProgressModel&) = delete;
    ProgressModel& operator=(const ProgressModel&) = delete;

    void SetProgress(double minimum, double current, double maximum);

    DialogType GetDialogType() const { return m_type; }
    const Vireo::unistring& GetTitle() const { return m_title; }
    const Vireo::unistring& GetButtonTitle() const { return m_buttonTitle; }
    void SetButtonTitle(const Vireo::unistring& t) { m_buttonTitle = t; }
    uint32_t GetStatusLineCount() const { return m_statusLines; }

    Vireo::Subject<double> mMinimum {0};
    Vireo::Subject<double> mCurrent {0};
    Vireo::Subject<double> mMaximum {100};
    Vireo::Subject<bool> mAbortRequest {false};
    Vireo::Subject<bool> mOpenLogRequest {false};
    Vireo::Subject<bool> mIndeterminate {false};
    // Notified after any change of the texts.
    Vireo::NotificationSubject mStatus;

    const Vireo::unistring& GetMessage() const { return m_message; }
    void SetMessage(const Vireo::unistring& t) { m_message = t; }
    const Vireo::unistring& GetCountText() const { return m_countText; }
    const Vireo::unistring& GetThirdLineText() const { return m_thirdLine; }
    void SetThirdLineText(const Vireo::unistring& t) { m_thirdLine = t; }
    const Vireo::unistring& GetNameLine1() const { return m_name1; }
    void SetNameLine1(const Vireo::unistring& t) { m_name1 = t; }
    const Vireo::unistring& GetNameLine2() const { return m_name2; }
    void SetNameLine2(const Vireo::unistring& t) { m_name2 = t; }

    bool ShowsMessage() const { return m_showsMessage; }
    void SetShowsMessage(bool b) { m_showsMessage = b; }
    bool ShowsCount() const { return m_showsCount; }
    void SetShowsCount(bool b) { m_showsCount = b; }
    bool IsAbortAllowed() const { return m_abortAllowed; }
    void SetAbortAllowed(bool b) { m_abortAllowed = b; }
    bool ThirdLineTakesSecondName() const { return m_thirdTakesSecond; }
    void SetThirdLineTakesSecondName(bool b) { m_thirdTakesSecond = b; }

    // What the dialog shows: the message and third line with their object
    // placeholder replaced by a name line (nothing else is interpreted).
    Vireo::unistring Status1() const;
    Vireo::unistring Status2() const { return m_countText; }
    Vireo::unistring Status3() const;
    bool IsAbortButtonHidden() const { return mAbortRequest.Get() || !m_abortAllowed; }

private:
    void SetCountText(const Vireo::unistring& t);

    DialogType m_type;
    Vireo::unistring m_title;
    Vireo::unistring m_buttonTitle;
    uint32_t m_statusLines;
    Vireo::unistring m_message;
    Vireo::unistring m_countText;
    Vireo::unistring m_thirdLine;
    Vireo::unistring m_unused;
    Vireo::unistring m_name1;
    Vireo::unistring m_name2;
    bool m_showsMessage = true;
    bool m_showsCount = true;
    bool m_abortAllowed;
    bool m_thirdTakesSecond = false;
};
