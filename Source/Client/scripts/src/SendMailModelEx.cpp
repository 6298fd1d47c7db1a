/*
 * Serves the Send Mail dialog with the operations behind its controls: choosing a field, a
 * calculation, an attachment or the SMTP settings, and reading a text file. It works on the mail
 * options it was constructed with, and a slot number from the dialog is cast directly to a
 * MailCalculations value. The script step flag changes how a calculation gets its table and which
 * attachment dialog appears. The operations that show a dialog return true only when the user
 * accepted it.
 */
#include "scripts/SendMailModelEx.h"

#include "scripts/CSpecifyFieldForScriptDlog.h"
#include "scripts/CSpecifyFileDlog.h"
#include "scripts/SendMailManager.h"

#include "calc/FromLayoutCalcModel.h"
#include "calc/LaunchCalcDialog.h"

#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNMailOptions.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNWindowModel.h"

#include "AppKit/NSOpenSavePanelDelegate.h"
#include "AppKit/NSSavePanel.h"

#include <sys/stat.h>

#include <fstream>

namespace {

constexpr short kAttachmentListKind = 63;

// Every file but programs.
class ExceptAppsFilter : public NSOpenSavePanelDelegate {
public:
    // Folders stay enabled so that the user can browse into them. A regular file is refused if any
    // execute bit is set: mode 0644 passes, while 0755 does not because 0755 & 0111 is nonzero.
    bool panelShouldEnableURL(NSSavePanel&, const std::filesystem::path& item) override
    {
        struct stat st {};
        if (item.empty() || stat(item.c_str(), &st) != 0)
            return false;
        return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & 0111));
    }
};

// The two special keys name no table, so they become 0 instead of being asked for a serial value.
uint64_t TableOf(const Vireo::HBAbstractKey& key)
{
    return key == Vireo::KUnknown || key == Vireo::KNull ? 0 : key.GetSerialKeyValue();
}

}

SendMailModelEx::SendMailModelEx(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options, bool scriptStep,
    const Vireo::TNLayout* layout)
    : m_window(window)
    , m_options(options)
    , m_scriptStep(scriptStep)
    , m_layout(layout)
{
}

// Not a plain getter: outside a script step, a slot whose table is still unknown takes the
// layout's table, and that choice is stored in the options. A key already set, KNull included, is
// left alone, and a layout table without an alias changes nothing.
const Vireo::HBAbstractKey& SendMailModelEx::GetCalcTableAliasKey(uint16_t slot)
{
    const auto which = Vireo::Mail::MailCalculations(slot);
    if (m_options.GetContextKey(which) == Vireo::KUnknown && !m_scriptStep && m_layout && m_window) {
        const uint64_t table = m_window->GetFileUser().GetSchema().FindTableAlias(m_layout->GetTableAliasKey());
        if (table)
            m_options.SetContextKey(which, Vireo::HBSerialKey<5>(table));
    }
    return m_options.GetContextKey(which);
}

const Vireo::unistring& SendMailModelEx::GetCalculationText(uint16_t slot) const
{
    return m_options.GetText(Vireo::Mail::MailCalculations(slot));
}

bool SendMailModelEx::SpecifyField(Vireo::unistring& name)
{
    if (!m_window)
        return false;
    Vireo::TNFileUser& file = m_window->GetFileUser();
    Vireo::DBFieldSpec spec;
    if (m_layout)
        spec.alias = file.GetSchema().FindTableAlias(m_layout->GetTableAliasKey());
    CSpecifyFieldForScriptDlog dialog(file, spec, false, false);
    // On cancel the caller's name is left unchanged.
    if (dialog.DoModal() != 1)
        return false;
    name = spec.GetName(file.GetSchema());
    return true;
}

bool SendMailModelEx::SpecifyCalculation(uint16_t slot, Vireo::unistring& text)
{
    if (!m_window)
        return false;
    const uint64_t table = TableOf(GetCalcTableAliasKey(slot));
    FromLayoutCalcModel model(m_window->GetFileUser(), text, 1, table, m_layout, false, m_scriptStep, true);
    return LaunchCalcDialog(text, model);
}

bool SendMailModelEx::SelectAttachFile()
{
    // A script step edits its whole attachment list in a dialog. The command instead picks one
    // existing file in an open panel, which then replaces the list.
    if (m_scriptStep)
        return CSpecifyFileDlog(m_options.attachments, kAttachmentListKind, m_window ? &m_window->GetFileUser() : nullptr)
                   .DoModal()
            == 1;
    auto panel = NSMake<NSOpenPanel>();
    ExceptAppsFilter filter;
    panel->setDelegate(&filter);
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    const bool chosen = panel->runModal() == NSModalResponseOK && !panel->URL().empty();
    // The filter is a local object, so the panel must let go of it before this method returns.
    panel->setDelegate(nullptr);
    if (!chosen)
        return false;
    m_options.attachments.clear();
    m_options.attachments.emplace_back(Vireo::unistring::FromASCII("file"), panel->URL().string());
    return true;
}

bool SendMailModelEx::SetSMTPOptions()
{
    return SendMailManager::TheManager().InvokeSMTPOptionsModalDialog(m_window, m_options, m_layout) == 1;
}

Vireo::unistring SendMailModelEx::GetAttachFileName() const
{
    if (m_options.attachments.empty())
        return {};
    return Vireo::unistring::FromUTF8(m_options.attachments.front().GetFileName());
}

// Reads a text file in three stages: it recognises a leading Unicode mark, reads at most the
// allowed number of bytes after it, and decodes them by the kind of mark. The result is assigned
// only at the very end, so out is unchanged whenever false is returned.
bool SendMailModelEx::ProcessTextFile(const std::filesystem::path& path, Vireo::unistring& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    char head[4] = {};
    in.read(head, 4);
    // Only the bytes actually read are examined, as the file may hold fewer than four.
    const int kind = Vireo::TNTextCharset::CheckForUnicodeHeader(std::string_view(head, size_t(in.gcount())));
    const size_t signature = Vireo::TNTextCharset::HeaderLength(kind);
    // Reading four bytes from a shorter file sets the fail bit, and the seeks below would not work
    // until it is cleared.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0 || size_t(end) < signature)
        return false;
    // Other Unicode forms are not read.
    if (kind == Vireo::TNTextCharset::kMarkUTF32 || kind == Vireo::TNTextCharset::kMarkUTF32Swapped)
        return false;
    const bool wide = kind == Vireo::TNTextCharset::kMarkUTF16 || kind == Vireo::TNTextCharset::kMarkUTF16Swapped;
    // The limit applies to what follows the mark. UTF-16 is allowed twice the bytes because each
    // unit takes two, which keeps the limit in units the same.
    const size_t count = std::min(size_t(end) - signature, wide ? 2 * kTextFileLimit : kTextFileLimit);
    std::string bytes(count, '\0');
    in.seekg(std::streamoff(signature));
    if (!in.read(bytes.data(), std::streamsize(count)) || size_t(in.gcount()) != count)
        return false;
    // True when the file goes on past the limit; the decoder is told, since the last character may
    // then be incomplete.
    const bool cut = size_t(end) - signature > count;
    Vireo::unistring text;
    if (wide) {
        // A unit the cut splits is left out.
        bytes.resize(bytes.size() & ~size_t(1));
        size_t bad = 0;
        if (!Vireo::TNTextCharset::Decode(bytes, Vireo::TNTextCharset::CodeOfMark(kind), text, bad))
            return false;
    } else if (!Vireo::TNTextCharset::DecodeFileText(bytes, kind == Vireo::TNTextCharset::kMarkUTF8 ? int16_t(Vireo::TNTextCharset::kUTF8) : int16_t(-1),
                   cut, text)) {
        return false;
    }
    text.ReduceCRLFtoCR();
    out = std::move(text);
    return true;
}
