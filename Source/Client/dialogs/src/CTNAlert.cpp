/*
 * Collects the texts, explanation and focus request for the next alert, then shows it and forgets
 * them. Callers fill the shared state first, and RequestAlert() uses it up by calling Clear() at
 * the end. Each request is also recorded in m_last with its result.
 */
#include "dialogs/CTNAlert.h"

#include "framework/ShellGlobals.h"
#include "dialogs/CTNAlertDialog.h"

CTNAlert sAlert;

void CTNAlert::ParamText(const Vireo::unistring& p1, const Vireo::unistring& p2, const Vireo::unistring& p3,
    const Vireo::unistring& p4)
{
    m_params[0] = p1;
    m_params[1] = p2;
    m_params[2] = p3;
    m_params[3] = p4;
}

void CTNAlert::DoSetFocus(signed char requested, short item)
{
    m_focusRequested = requested != 0;
    m_focusItem = item;
}

void CTNAlert::Clear()
{
    for (auto& p : m_params)
        p = {};
    m_explanation = {};
    // The focus request belongs to one alert, like its texts.
    m_focusRequested = false;
    m_focusItem = 0;
}

short CTNAlert::RequestAlert(short templateID, short alertKind)
{
    Request r;
    r.templateID = templateID;
    r.alertKind = alertKind;
    for (int i = 0; i < 4; ++i)
        r.params[i] = m_params[i];
    r.explanation = m_explanation;
    r.focusRequested = m_focusRequested;
    r.focusItem = m_focusItem;
    r.shown = !gSuppressAlerts;
    // While alerts are suppressed no dialog is built and the answer is 1; the request is still
    // recorded, with shown set to false.
    short result = 1;
    if (!gSuppressAlerts) {
        CTNAlertDialog dlg(uint32_t(templateID), uint32_t(alertKind), m_focusRequested ? 1 : 0, m_focusItem);
        dlg.ParamText(m_params[0], m_params[1], m_params[2], m_params[3]);
        dlg.SetExplanation(m_explanation);
        result = short(dlg.DoModal());
    }
    r.result = result;
    // The record holds its own copies, so it survives the Clear() that follows.
    m_last = std::move(r);
    Clear();
    return result;
}
