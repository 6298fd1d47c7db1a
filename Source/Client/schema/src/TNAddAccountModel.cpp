#include "schema/TNAddAccountModel.h"

#include "dialogs/CalcValidatorModel.h"
#include "PrivilegeSetUIModel.h"
#include "dialogs/TNError.h"
#include "schema/EditPrivilegesDialog.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBResource.h"
#include "Trellis/TNScript.h"

namespace {

constexpr int16_t kTextResult = 1;

}

TNAddAccountModel::TNAddAccountModel(Vireo::DBFileUser& fileUser, Vireo::TNScriptStep* step)
    : m_fileUser(&fileUser)
    , m_step(step)
    , m_privileges(std::make_unique<Vireo::DBCatalog>(fileUser.GetFile(), Vireo::DBCatalogKeys::kPrivileges))
    , m_extensions(std::make_unique<Vireo::DBPrivilegeExtensionsCatalog>(fileUser.GetFile()))
    , m_privilegesKey(Vireo::KUnknown)
    , m_catalogUI(std::make_unique<PrivilegeSetUIModel>())
{
    if (!step)
        return;
    if (const Vireo::ScriptCalculation* name = step->GetCalculation(kAccountNameSetting))
        m_accountName = name->formula;
    if (const Vireo::ScriptCalculation* password = step->GetCalculation(kPasswordSetting))
        m_password = password->formula;
    int64_t set = 0;
    if (step->GetNumericData(kPrivilegeSetSetting, set) && set > 0)
        m_privilegesKey = Vireo::HBSerialKey<7>(uint64_t(set));
    m_passwordExpire = (step->optionBits & kPasswordExpireOption) ? 1 : 0;
}

TNAddAccountModel::~TNAddAccountModel() { m_password.SecureClear(); }

void TNAddAccountModel::SetPasswordCalc(const Vireo::unistring& formula)
{
    m_password.SecureClear();
    m_password = formula;
}

std::vector<TNAddAccountModel::MenuItem> TNAddAccountModel::GetCatalogUIItemList() const
{
    std::vector<MenuItem> items;
    for (const PrivilegeSetUIModel::Item& item : m_catalogUI->GetItems())
        items.push_back({ item.name, item.enabled });
    return items;
}

int TNAddAccountModel::GetIndexFromPrivilegesKey() const { return m_catalogUI->GetIndexFromKey(m_privilegesKey); }

void TNAddAccountModel::SetPrivilegesKeyWithIndex(int index)
{
    const auto& items = m_catalogUI->GetItems();
    m_privilegesKey = index >= 0 && size_t(index) < items.size() ? items[size_t(index)].key : Vireo::KUnknown;
}

Vireo::unistring TNAddAccountModel::GetNewPrivilegeMenuItemStr() const
{
    return Vireo::DBResource::GetResourceString(329, 1625);
}

void TNAddAccountModel::LoadCatalogUIData() { m_catalogUI->SetCatalog(m_privileges.get(), false, true); }

bool TNAddAccountModel::AddNewPrivilege()
{
    Vireo::Error error = m_privileges->Open(false);
    if (!error) {
        Vireo::DBPrivileges set(*m_privileges, Vireo::KUnknown, m_fileUser);
        error = set.Create(Vireo::DBResource::GetResourceString(329, 1621));
        if (!error && InitNewPrivileges(set, *m_extensions)) {
            error = set.Commit(false, nullptr);
            if (!error)
                error = m_privileges->Commit(false);
            if (!error) {
                m_privilegesKey = set.GetKey();
                error = m_extensions->Commit(false);
            }
        }
        // Cancelled or failed: nothing of the new set stays.
        if (error || m_privileges->IsOpen()) {
            set.Abort();
            m_privileges->Abort();
            m_extensions->Abort();
        }
    }
    LoadCatalogUIData();
    TNError::HandleError(TNError(error));
    return !error;
}

std::unique_ptr<CalcValidatorModel> TNAddAccountModel::CreateCalcValidatorModel() const
{
    return std::make_unique<CalcValidatorModel>(m_fileUser, Vireo::HBSerialKey<5>(Vireo::KUnknown),
        Vireo::DBDataType::kText, 1u);
}

Vireo::unistring TNAddAccountModel::GetPlaceholderLabel() const
{
    return Vireo::DBResource::GetResourceString(329, 1626);
}

bool TNAddAccountModel::CommitSettings()
{
    if (m_accountName.empty())
        return false;
    if (!m_step)
        return true;
    m_step->SetCalculation(kAccountNameSetting, { m_accountName, {}, kTextResult });
    m_step->SetCalculation(kPasswordSetting, { m_password, {}, kTextResult });
    if (m_privilegesKey == Vireo::KUnknown)
        m_step->settings.erase(kPrivilegeSetSetting);
    else
        m_step->SetNumericData(kPrivilegeSetSetting, int64_t(m_privilegesKey.Value()));
    m_step->optionBits = m_passwordExpire ? m_step->optionBits | kPasswordExpireOption
                                          : m_step->optionBits & ~kPasswordExpireOption;
    return true;
}
