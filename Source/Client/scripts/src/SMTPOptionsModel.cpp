/*
 * Reads and writes the SMTP settings straight into the caller's mail-options record, and runs the
 * calculation dialog for fields that take a formula.
 */
#include "SMTPOptionsModel.h"

#include "calc/FromLayoutCalcModel.h"
#include "calc/LaunchCalcDialog.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNMailOptions.h"
#include "Trellis/TNWindowModel.h"

SMTPOptionsModel::SMTPOptionsModel(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options,
    const Vireo::TNLayout* layout)
    : m_window(window)
    , m_options(&options)
    , m_layout(layout)
{
}

int16_t SMTPOptionsModel::GetAuthenticationType() const { return m_options->authentication; }

void SMTPOptionsModel::SetAuthenticationType(int16_t kind) { m_options->authentication = kind; }

int16_t SMTPOptionsModel::GetEncryptionType() const { return m_options->encryption; }

void SMTPOptionsModel::SetEncryptionType(int16_t kind) { m_options->encryption = uint8_t(kind); }

bool SMTPOptionsModel::SpecifyCalculation(Vireo::HBAbstractKey& context, Vireo::unistring& text, int resultType)
{
    // The calculation model needs the window's file, so without a window this answers as a cancel
    // does.
    if (!m_window)
        return false;
    // An unknown or null context becomes table 0, meaning no table.
    const uint64_t table = context == Vireo::KUnknown || context == Vireo::KNull ? 0 : context.GetSerialKeyValue();
    FromLayoutCalcModel model(m_window->GetFileUser(), text, resultType, table, m_layout, false, true, false);
    if (!LaunchCalcDialog(text, model))
        return false;
    // A context table of 0 leaves the caller's context as it was.
    if (model.GetContextTable())
        context = Vireo::HBSerialKey<5>(model.GetContextTable());
    return true;
}
