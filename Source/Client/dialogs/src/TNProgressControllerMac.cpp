#include "dialogs/TNProgressControllerMac.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSWindow.h"
#include "cocoa/NotificationObserverBridge.h"
#include "dialogs/ProgressModel.h"

namespace {

void AddProgressActions(NSClass& cls)
{
    cls.addMethod<TNProgressControllerMac>("updateProgress", &TNProgressControllerMac::updateProgress);
    cls.addMethod<TNProgressControllerMac>("updateIndeterminate", &TNProgressControllerMac::updateIndeterminate);
    cls.addMethod<TNProgressControllerMac>("updateStatus", &TNProgressControllerMac::updateStatus);
    cls.addMethod<TNProgressControllerMac>("onAbort:", &TNProgressControllerMac::onAbort);
    cls.addMethod<TNProgressControllerMac>("onOpenLogFile:", &TNProgressControllerMac::onOpenLogFile);
    cls.addMethod<TNProgressControllerMac>("setAbortBtn:", &TNProgressControllerMac::setAbortBtn);
    cls.addMethod<TNProgressControllerMac>("setProgressIndicator:", &TNProgressControllerMac::setProgressIndicator);
}

constexpr NSInteger kStatusTags[] = {11, 12, 13};
constexpr NSInteger kAbortTag = 20;
constexpr NSInteger kLogFileTag = 21;

NSButton* Hook(NSView* content, NSInteger tag, NSObject* target, SEL action)
{
    auto* button = content ? NSDynamicCast<NSButton>(content->viewWithTag(tag)) : nullptr;
    if (!button)
        return nullptr;
    button->setTarget(target);
    button->setAction(action);
    return button;
}

}

NS_DEFINE_CLASS(TNProgressControllerMac, TNDialogControllerMac, AddProgressActions)

TNProgressControllerMac::TNProgressControllerMac() = default;

TNProgressControllerMac::~TNProgressControllerMac() { endModalSession(); }

std::string TNProgressControllerMac::nibName(const ProgressModel& model)
{
    return ProgressModel::NibName(model.GetDialogType());
}

void TNProgressControllerMac::initWithModel(ProgressModel* model)
{
    m_model = model;
    initWithModelNibNamedIsModalIsDisabledOnScriptRun(nullptr, model ? nibName(*model) : std::string(), false,
        false);
    if (!model)
        return;
    m_nobP = std::make_unique<NotificationObserverBridge>();
    m_nobP->Register(&model->mMinimum, this, "updateProgress", true, nullptr);
    m_nobP->Register(&model->mMaximum, this, "updateProgress", true, nullptr);
    m_nobP->Register(&model->mCurrent, this, "updateProgress", true, nullptr);
    m_nobP->Register(&model->mIndeterminate, this, "updateIndeterminate", true, nullptr);
    m_nobP->Register(&model->mStatus, this, "updateStatus", true, nullptr);
}

double TNProgressControllerMac::minValue() const { return m_model ? m_model->mMinimum.Get() : 0; }
double TNProgressControllerMac::maxValue() const { return m_model ? m_model->mMaximum.Get() : 0; }
double TNProgressControllerMac::currentValue() const { return m_model ? m_model->mCurrent.Get() : 0; }
bool TNProgressControllerMac::isIndeterminate() const { return m_model && m_model->mIndeterminate.Get(); }
std::string TNProgressControllerMac::status1() const { return m_model ? m_model->Status1().ToUTF8() : ""; }
std::string TNProgressControllerMac::status2() const { return m_model ? m_model->Status2().ToUTF8() : ""; }
std::string TNProgressControllerMac::status3() const { return m_model ? m_model->Status3().ToUTF8() : ""; }
bool TNProgressControllerMac::isAbortBtnHidden() const { return !m_model || m_model->IsAbortButtonHidden(); }

void TNProgressControllerMac::updateProgress(NSObject*)
{
    for (const char* key : {"minValue", "maxValue", "currentValue"}) {
        willChangeValueForKey(key);
        didChangeValueForKey(key);
    }
}

void TNProgressControllerMac::updateIndeterminate(NSObject*)
{
    willChangeValueForKey("isIndeterminate");
    didChangeValueForKey("isIndeterminate");
}

void TNProgressControllerMac::updateStatus(NSObject*)
{
    for (const char* key : {"status1", "status2", "status3", "isAbortBtnHidden"}) {
        willChangeValueForKey(key);
        didChangeValueForKey(key);
    }
    ShowStatusLines();
}

// The window description has no bindings: the status fields and the stop
// button take the controller's values here.
void TNProgressControllerMac::ShowStatusLines()
{
    if (!m_model || !isWindowLoaded())
        return;
    NSView* content = window()->contentView();
    const std::string lines[] = {status1(), status2(), status3()};
    for (size_t i = 0; i < std::size(kStatusTags); ++i) {
        if (auto* field = content ? NSDynamicCast<NSControl>(content->viewWithTag(kStatusTags[i])) : nullptr)
            field->setStringValue(lines[i]);
    }
    if (m_abortBtn) {
        m_abortBtn->setTitle(m_model->GetButtonTitle().ToUTF8());
        m_abortBtn->setHidden(isAbortBtnHidden());
    }
}

void TNProgressControllerMac::onAbort(NSObject*)
{
    if (!m_model)
        return;
    m_model->mAbortRequest.Set(true);
    if (m_abortBtn)
        m_abortBtn->setHidden(true);
}

void TNProgressControllerMac::onOpenLogFile(NSObject*)
{
    if (m_model)
        m_model->mOpenLogRequest.Set(true);
}

void TNProgressControllerMac::setAbortBtn(NSObject* button) { m_abortBtn = NSDynamicCast<NSButton>(button); }

void TNProgressControllerMac::setProgressIndicator(NSObject* view) { m_progressIndicator = NSDynamicCast<NSView>(view); }

void TNProgressControllerMac::windowDidLoad()
{
    TNDialogControllerMac::windowDidLoad();
    if (!m_model)
        return;
    window()->setTitle(m_model->GetTitle().ToUTF8());
    NSView* content = window()->contentView();
    NSButton* stop = Hook(content, kAbortTag, this, "onAbort:");
    if (!m_abortBtn)
        m_abortBtn = stop;
    Hook(content, kLogFileTag, this, "onOpenLogFile:");
    ShowStatusLines();
}

void TNProgressControllerMac::close()
{
    endModalSession();
    TNDialogControllerMac::close();
    m_nobP.reset();
}

void TNProgressControllerMac::beginModalSession()
{
    if (m_session || !window())
        return;
    window()->makeKeyAndOrderFront(this);
    m_session = NSApplication::sharedApplication().beginModalSessionForWindow(window());
}

void TNProgressControllerMac::endModalSession()
{
    if (!m_session)
        return;
    NSApplication::sharedApplication().endModalSession(m_session);
    m_session = nullptr;
}

void TNProgressControllerMac::runModalSession()
{
    if (m_session)
        NSApplication::sharedApplication().runModalSession(m_session);
}
