#pragma once

#include "docwindow/IKeyedObjectCollection.h"

class TNDocWindow;

// The saved (or recent) finds a window's toolbar lists; none are kept yet,
// so its iterators are always empty.
class SavedFindKeyCollection : public IKeyedObjectCollection {
public:
    explicit SavedFindKeyCollection(TNDocWindow& window) : m_window(window) {}
    std::unique_ptr<IKeyedObjectCollectionIterator> CreateIterator() override;
    TNDocWindow& GetWindow() const { return m_window; }

private:
    TNDocWindow& m_window;
};
