#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <vector>

class ActiveObject;

// The Insert from Index dialog's model: the active field's index values
// (or the words in them), one chosen, pasted into the field on OK.
class InsertFromIndexModel {
public:
    explicit InsertFromIndexModel(ActiveObject& active);

    bool IsTextField() const { return m_textField; }
    bool ShowsIndividualWords() const { return m_words; }
    void SetShowIndividualWords(bool words);
    // Only the field's own index is offered.
    bool HasOtherIndex() const { return false; }

    const std::vector<Vireo::unistring>& GetValues() const { return m_shown; }
    void SetSelection(int row) { m_selection = row; }
    int GetSelection() const { return m_selection; }
    // Pastes the row's value at the field's selection as one undoable step;
    // nothing for a row beyond the list.
    Vireo::Error PasteIndexItem(int row);
    // Keeps the values-or-words choice of a text field for the window's next run.
    void SaveSettings();

    // Runs the dialog for the window's active field: error 3 without an
    // indexed field, 1 when the user cancelled. A text field opens on the
    // words when the window's last run showed them.
    static Vireo::Error OpenInsertFromIndexDialog(ActiveObject& active);

private:
    ActiveObject& m_active;
    bool m_textField = false;
    bool m_words = false;
    std::vector<Vireo::unistring> m_values;
    std::vector<Vireo::unistring> m_shown;
    int m_selection = -1;
};
