#include "layoutmode/ThemePicker.h"

#include "layoutmode/ThemePickerViewControllerMac.h"

#include "cocoa/ModalDialogUIWrapperMac.h"
#include "Stratum/DBFile.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNThemeCatalog.h"

#include <algorithm>

namespace {

class ThemePickerUIWrapperMac : public ModalDialogUIWrapperMac, public ThemePickerUI {
public:
    explicit ThemePickerUIWrapperMac(ThemePickerModel& model)
        : ModalDialogUIWrapperMac("ThemePickerViewControllerMac", "IDD_SPECIFY_THEMES", true)
    {
        if (GetController())
            GetController()->setModel(&model);
    }
    ~ThemePickerUIWrapperMac() override
    {
        if (auto* controller = NSDynamicCast<ThemePickerViewControllerMac>(GetController()))
            controller->disconnectTableView();
    }
};

}

ThemePickerModel::ThemePickerModel(std::vector<Key>& selection, Vireo::TNThemeCatalog& themes, Vireo::TNFileUser& file)
    : m_selection(&selection)
    , m_catalog(&themes)
    , m_file(&file)
{
    auto it = themes.MakeIterator(Vireo::DBCatalog::kByName);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        ThemeInfo row;
        row.key = Key(key);
        if (themes.GetMemberName(key, row.name))
            continue;
        row.import = std::find(selection.begin(), selection.end(), row.key) != selection.end();
        m_themes.push_back(std::move(row));
    }
}

void ThemePickerModel::SelectThemeForImport(int index, bool import)
{
    if (index < 0 || size_t(index) >= m_themes.size())
        return;
    ThemeInfo& row = m_themes[size_t(index)];
    row.import = import;
    auto found = std::find(m_selection->begin(), m_selection->end(), row.key);
    if (import && found == m_selection->end())
        m_selection->push_back(row.key);
    else if (!import && found != m_selection->end())
        m_selection->erase(found);
}

Vireo::unistring ThemePickerModel::GetFileTitle() const
{
    const std::filesystem::path& path = m_file->GetFile().GetPath();
    return path.empty() ? Vireo::unistring() : Vireo::unistring::FromUTF8(path.stem().string());
}

std::unique_ptr<ThemePickerUI> ThemePickerUI::Create(ThemePickerModel& model)
{
    return std::make_unique<ThemePickerUIWrapperMac>(model);
}
