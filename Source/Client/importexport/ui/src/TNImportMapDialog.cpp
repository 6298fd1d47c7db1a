#include "importexport/TNImportMapDialog.h"

#include "importexport/TNImportManagerUI.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNImportTextTranslator.h"
#include "Trellis/TNTextCharset.h"

namespace {

constexpr int kSource = 101;
constexpr int kCharacterSet = 102;
constexpr int kMapping = 100;

}

TNImportMapDialog::TNImportMapDialog(TNImportManagerUI& manager)
    : XDialog(kTemplate, nullptr, nullptr), m_manager(manager)
{
}

bool TNImportMapDialog::OnInitDialog()
{
    XDialog::OnInitDialog();
    Vireo::TNImportTranslator* translator = m_manager.GetTranslator();
    Vireo::TNImportOptions& options = m_manager.GetImportOptions();
    Vireo::DBSchema& schema = m_manager.GetFileUser().GetSchema();
    uint64_t table = options.table == Vireo::TNImportOptions::KNewTable ? 0 : schema.GetAliasTable(options.table);

    SetCtlText(kSource, Vireo::unistring::FromUTF8(m_manager.GetSource().filename().string()));
    // A text source tells the set it was read in.
    if (auto* text = dynamic_cast<Vireo::TNImportTextTranslator*>(translator)) {
        const char* set = Vireo::TNTextCharset::ConverterName(text->GetCharacterSetTaken());
        Vireo::unistring setText = XGetResString(329, 2370);
        Vireo::Unicode::ParamText(setText, Vireo::unistring::FromUTF8(set ? set : ""), {}, {}, {});
        SetCtlText(kCharacterSet, setText);
    }

    Vireo::DBFieldCatalog fields = schema.GetFieldCatalog(table);
    Vireo::unistring lines;
    size_t columns = translator ? translator->GetColumnCount() : 0;
    for (size_t i = 0; i < options.map.size() && i < columns; ++i) {
        const Vireo::TNImportFieldMapEntry& entry = options.map[i];
        Vireo::unistring column;
        if (i < translator->GetColumnNames().size())
            column = translator->GetColumnNames()[i];
        if (column.empty())
            column = Vireo::unistring::FromUTF8("#" + std::to_string(i + 1));
        Vireo::unistring field;
        if (entry.field)
            fields.GetMemberName(Vireo::HBAbstractKey::Serial(entry.field), field);
        bool imported = entry.kind != Vireo::TNImportFieldMapEntry::kDoNotImport && entry.field;
        lines += column + (imported ? u"  \u2192  " : u"      ") + (imported ? field : XGetResString(329, 2371));
        lines += u"\n";
    }
    SetCtlText(kMapping, lines);
    return true;
}
