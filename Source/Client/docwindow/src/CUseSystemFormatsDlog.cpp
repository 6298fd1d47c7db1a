/*
 * Fills in the title and question of the dialog from string resources, with the name of the
 * window's file, without its extension, as the question's parameter.
 */
#include "CUseSystemFormatsDlog.h"

#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "Plinth/TextBuffer.h"
#include "Trellis/TNFileUser.h"

namespace {

constexpr int16_t kTitle = 1001, kQuestion = 653;
constexpr size_t kNameShown = 50;

}

CUseSystemFormatsDlog::CUseSystemFormatsDlog(TNDocWindow& window)
    : CTNAlertDialog(kTemplate, 2, 0, 2), m_window(window)
{
}

Vireo::unistring CUseSystemFormatsDlog::ShownFileName(const Vireo::unistring& name)
{
    Vireo::TextBuffer buffer(name);
    uint32_t end = 0;
    // Steps by grapheme, so the cut can't split a surrogate pair or a combining sequence. A
    // shorter name ends the loop at the buffer's length and is kept whole.
    for (size_t i = 0; i < kNameShown && end < buffer.Length(); ++i)
        end = buffer.NextGrapheme(end);
    return name.substr(0, end);
}

bool CUseSystemFormatsDlog::OnInitDialog()
{
    const std::filesystem::path& path = m_window.GetFileUser().GetFile().GetPath();
    const Vireo::unistring name = Vireo::unistring::FromUTF8(path.empty() ? std::string() : path.stem().string());
    const bool result = CTNAlertDialog::OnInitDialog();
    DLOG_SetWindowTitle(XGetResString(329, kTitle, kXCleanupAsStored));
    SetParamText(XGetResString(329, kQuestion, kXCleanupAsStored), ShownFileName(name));
    return result;
}
