#pragma once

#include "text/SpellChecker.h"

#include "framework/XDialog.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class XListData;

// Edit User Dictionary: adds and removes the loaded user dictionary's
// words, imports a word list from a text file and exports the words to one.
// The words are learned and removed in the kit at once; the caller keeps
// or drops the changes when it closes the dictionary.
class SpellEditUserDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 13002;
    enum : int { kWordList = 202, kAdd = 203, kRemove = 204, kWordField = 205, kExport = 207, kImport = 208 };
    // Words are added only while the dictionary holds at most this many.
    static constexpr int16_t kMostWordsBeforeAdding = 2881;
    static constexpr size_t kImportedWordLength = 63;
    enum : int16_t {
        kErrNotAdded = 4651,
        kErrAlreadyKnown = 4652,
        kErrImportMissing = 4653,
        kErrImportUnreadable = 4654,
        kErrExportNotWritable = 4655,
        kErrNotAWordList = 4656,
        kErrDictionaryFull = 4657,
        kErrImportEmpty = 731,
        kImportDone = 4601,
        kExportDone = 4602,
        kConfirmDiscard = 3216,
    };

    SpellEditUserDialog(SpellChecker& checker, bool readOnly);
    ~SpellEditUserDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnAdd();
    void OnRemove();
    void OnImport();
    void OnExport();
    void OnChanged();

    // Adding one word as the Add button and the import do: 0 or the error.
    Vireo::Error AddWord(const Vireo::unistring& word);
    // The import and export of a chosen file; 0 or the error shown.
    Vireo::Error ImportFrom(const std::filesystem::path& path);
    Vireo::Error ExportTo(const std::filesystem::path& path);
    int16_t GetWordCount() const { return m_count; }
    bool IsChanged() const { return m_changed; }

private:
    void FillList();
    void AbleItems();
    long SelectedRow() const;

    SpellChecker& m_checker;
    std::vector<SpellEditUserWord>& m_words;
    std::unique_ptr<XListData> m_list;
    bool m_readOnly;
    bool m_changed = false;
    int16_t m_count = 0;
};
