#pragma once

#include "schema/CatalogTree.h"

#include <memory>

class DSFileUser;

// The model of a window that lists one catalogue of a file as a folder
// tree: it owns the tree.
class ManageFoldersModel {
public:
    explicit ManageFoldersModel(DSFileUser& file) : m_file(file) {}
    virtual ~ManageFoldersModel() = default;
    ManageFoldersModel(const ManageFoldersModel&) = delete;
    ManageFoldersModel& operator=(const ManageFoldersModel&) = delete;

    DSFileUser& GetFile() const { return m_file; }
    CatalogTree* GetTree() const { return m_tree.get(); }
    // Builds the new tree and drops the old one.
    void NewTree(std::unique_ptr<CatalogTree> tree);

private:
    DSFileUser& m_file;
    std::unique_ptr<CatalogTree> m_tree;
};
