#pragma once

#include "browse/InsertFromIndexModel.h"

#include "docwindow/IndexListData.h"
#include "schema/CLanguageMenu.h"

#include "Stratum/DBField.h"

#include <memory>
#include <optional>

class ActiveObject;

// The Insert from Index model over the window's active field: the field's
// index values (or the words in them), one pasted into the field on OK.
// Numbers, dates and times read in the file's locale unless the window
// shows the system's formats.
class NovaInsertFromIndexModel : public InsertFromIndexModel {
public:
    // A text field's text is inactive for the model's life.
    explicit NovaInsertFromIndexModel(ActiveObject& active);
    ~NovaInsertFromIndexModel() override;

    int32_t GetNumberOfIndexes() const override { return m_list ? m_list->GetCount() : 0; }
    Vireo::unistring GetIndexItem(int32_t row) const override;
    void GetListOfIndexes(std::vector<Vireo::unistring>& list, int32_t first, int32_t end) const override;
    int32_t GetNumberOfLanguages() const override { return int32_t(m_languages.GetItems().size()); }
    int32_t GetSelectedLanguage() const override { return m_languages.GetSelection(); }
    Vireo::unistring GetLanguageItem(int32_t index) const override;
    void GetListOfLanguages(std::vector<Vireo::unistring>& names, int32_t& current) const override;
    bool SetIndexByValue(bool byValue) override;
    bool SetResortLanguage(int32_t index) override;
    // Pastes at the field's selection as one undoable step; nothing for a
    // row beyond the list.
    bool PasteIndexItem(int32_t row) override;
    void GetActiveFieldInfo(bool& hasActiveText, int32_t& mode) const override;
    void GetIndexInfo(bool& byValue, bool& isText, bool& indexable, bool& currentIndexExists,
        bool& otherIndexExists) const override;
    // Keeps the values-or-words choice of a text field for the window's next run.
    virtual bool SaveSettings();

    bool IsByValue() const { return m_byValue; }
    // The list can be shown: else its error was reported.
    bool VerifyListData() const;

    // Runs the dialog for the window's active field; true after OK. A text
    // field opens on the words when the window's last run showed them.
    static bool OpenInsertFromIndexDialog(ActiveObject& active);

private:
    // English, for a language item without a locale of its own.
    static constexpr int32_t kDefaultLanguage = 3;
    static constexpr int32_t kNoFieldAccess = 1;
    bool IsTextField() const;
    // The active field as the engine sees it through the window's account.
    std::optional<Vireo::DBField> GetDBField() const;

    ActiveObject& m_active;
    std::unique_ptr<IndexListData> m_list;
    CLanguageMenu m_languages;
    bool m_byValue = true;
};
