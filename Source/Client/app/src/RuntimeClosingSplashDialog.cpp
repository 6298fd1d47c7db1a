/*
 * Shows a closing splash that ends itself after a delay, with a custom picture when one is asked
 * for and found, else with the text control. Initialization sets the state, loads the picture and
 * sets the state again; the timer then ends the dialog and leaves the modal run. The dialog owns
 * the picture bytes while the control holds a plain pointer to them, so OnDestroy detaches the
 * control before freeing them.
 */
#include "app/RuntimeClosingSplashDialog.h"

#include "app/RCSD_DynPictureCtl.h"

#include "framework/CocoaBridge.h"
#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBResource.h"

namespace {

// Shared by all these dialogs and read while one initializes, so a source must be set before that.
// While it is null, a custom picture counts as not found.
RuntimeClosingSplashDialog::PictureSource sPictureSource = nullptr;

constexpr unsigned kTextControl = 100;
constexpr unsigned kPictureControl = 102;
constexpr unsigned long kTicksPerSecond = 60;

} // namespace

bool RuntimeClosingSplashDialog::ReadResourcePicture(std::vector<uint8_t>& data, Vireo::QuadChar& type)
{
    // On failure, data and type keep what they held.
    Vireo::DBBinaryData picture;
    if (Vireo::DBResource::GetRuntimeClosingSplashImage(picture) != 0 || picture.IsEmpty())
        return false;
    // The first stream is the master one.
    const auto& [streamType, bytes] = *picture.Streams().begin();
    type = Vireo::QuadChar(streamType[0], streamType[1], streamType[2], streamType[3]);
    data = bytes;
    return true;
}

void RuntimeClosingSplashDialog::SetPictureSource(PictureSource source)
{
    sPictureSource = source;
}

RuntimeClosingSplashDialog::RuntimeClosingSplashDialog(int32_t useCustomImage, int32_t delaySeconds)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_useCustomImage(useCustomImage)
    , m_delaySeconds(delaySeconds)
    , m_title(XGetResString(329, 1001))
{
    m_hasPictureControl = AddCtlDynamic(kPictureControl, MAC_RUNTIME_CLASS(RCSD_DynPictureCtl));
}

RuntimeClosingSplashDialog::~RuntimeClosingSplashDialog() { m_timer.Stop(); }

bool RuntimeClosingSplashDialog::OnInitDialog()
{
    XDialog::OnInitDialog();
    if (m_hasPictureControl) {
        ResetState();
        SetupPictureControl();
        // The first pass ran before the picture was looked up. This one sets the text control
        // again now that m_showsCustomImage is known.
        ResetState();
    }
    return true;
}

void RuntimeClosingSplashDialog::ResetState()
{
    SetWindowText(m_title);
    ShowCtl(101, 1, 0);
    ShowCtl(103, 1, 0);
    SetCtlText(103, XGetResString(329, 1939));
    // The text is hidden only when a custom picture was both asked for and found.
    ShowCtl(kTextControl, (m_useCustomImage == 0 || !m_showsCustomImage) ? 1 : 0, 0);
    // A negative delay counts as 0, and a delay of 3 seconds gives 180 ticks.
    const unsigned long ticks = static_cast<unsigned long>(m_delaySeconds > 0 ? m_delaySeconds : 0) * kTicksPerSecond;
    // The callback captures this, so the timer must be stopped before the dialog goes away.
    // OnDestroy and the destructor both do that.
    m_timer.Start(
        [this](unsigned int id) {
            OnTimer(id);
            // A dialog ended by its timer leaves the modal run at once.
            if (CocoaDialogGetResult(GetCocoaDialog()) != 0 && NSApp)
                NSApp->abortModal();
        },
        kTimerID, ticks);
}

int RuntimeClosingSplashDialog::FindPicture()
{
    std::vector<uint8_t> data;
    Vireo::QuadChar type;
    // Empty data or a zero type counts as no picture, even if the source reported success. The
    // members stay unset then.
    if (!sPictureSource || !sPictureSource(data, type) || data.empty() || type.Value() == 0)
        return -1;
    m_imageType = type;
    m_imageBuffer = std::make_unique<std::vector<uint8_t>>(std::move(data));
    return 0;
}

void RuntimeClosingSplashDialog::SetupPictureControl()
{
    if (m_useCustomImage != 0)
        FindPicture();
    // The result of FindPicture is not needed, since the buffer exists only after a successful
    // find.
    m_showsCustomImage = m_imageBuffer != nullptr;
    if (auto* picture = MAC_DYNAMIC_DOWNCAST(RCSD_DynPictureCtl, GetDlgItem(kPictureControl))) {
        picture->SetDynamicPictureData(m_imageBuffer.get(), m_imageType, m_showsCustomImage);
        picture->SetPictFormat(2);
    }
}

void RuntimeClosingSplashDialog::OnTimer(unsigned long id)
{
    if (id != kTimerID) {
        XDialog::OnTimer(id);
        return;
    }
    m_timer.Stop();
    // The timer callback looks for a nonzero dialog result after this call to decide whether to
    // abort the modal run.
    EndDialog(int(kTemplate));
}

void RuntimeClosingSplashDialog::OnDestroy()
{
    m_timer.Stop();
    if (auto* picture = MAC_DYNAMIC_DOWNCAST(RCSD_DynPictureCtl, GetDlgItem(kPictureControl)))
        picture->SetDynamicPictureData(nullptr, {}, false);
    m_imageBuffer.reset();
    XDialog::OnDestroy();
}
