/*
 * Holds the data of the reauthentication dialog, builds its file label from a resource string with
 * the file name filled in, and wipes the password on destruction.
 */
#include "files/ReauthenticateModel.h"

#include "Plinth/ParamText.h"
#include "framework/XResString.h"

namespace {

constexpr int16_t kLabel = 902;

}

ReauthenticateModel::ReauthenticateModel(Vireo::unistring fileName, int connectionType)
    : m_fileName(std::move(fileName))
    , m_connectionType(connectionType)
{
}

ReauthenticateModel::~ReauthenticateModel() { m_password.SecureClear(); }

Vireo::unistring ReauthenticateModel::GetDBFileName() const
{
    Vireo::unistring label = XGetResString(329, kLabel);
    Vireo::Unicode::ParamText(label, m_fileName, {}, {}, {});
    return label;
}
