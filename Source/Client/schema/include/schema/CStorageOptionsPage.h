#pragma once

#include "schema/CLanguageMenu.h"

#include "dialogs/CTNPropertyPage.h"

class RemoteContainerChangeList;
namespace Vireo {
class DBField;
}

// The third page of the field options: global storage, repetitions,
// indexing and its language. Container data kept outside the file is not
// offered: the engine keeps every container in the file.
class CStorageOptionsPage : public CTNPropertyPage {
    MAC_DECLARE_DYNAMIC(CStorageOptionsPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8422;
    enum Control : short {
        kIndexNone = 100, kIndexMinimal = 101, kIndexAll = 102, kAutoIndex = 103, kLanguagePopup = 106,
        kLanguageLabel = 107, kIndexLabel = 108, kIndexFrame = 109, kRepetitionsLabel = 111, kRepetitions = 112,
        kGlobal = 114, kGlobalLabel = 115, kLanguageNote = 117, kExternal = 118, kBaseDirLabel = 119,
        kBaseDirPopup = 120, kSecureStorage = 121, kOpenStorage = 122, kStoragePath = 123, kStoragePathButton = 124,
        kContainerLabel = 125, kContainerNote = 126
    };

    CStorageOptionsPage(Vireo::DBField& field, bool unused, RemoteContainerChangeList* changes);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    // Writes the page into the field; false while the field does not
    // validate and the user has not gone on.
    bool ReadItems_Storage();

private:
    void AbleItems_Storage();
    void OnRadioButton(uint32_t) { AbleItems_Storage(); }
    void OnLanguageMenu();
    void OnGlobalStorageCheckBox();

    Vireo::DBField& m_field;
    CLanguageMenu m_languages;
    RemoteContainerChangeList* m_changes;
    int32_t m_indexChoice = 0;
    bool m_read = false;
};
