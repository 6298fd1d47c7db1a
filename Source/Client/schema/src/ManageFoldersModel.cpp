/*
 * Replaces the model's folder tree with one already rebuilt; null leaves the model without a tree.
 */
#include "schema/ManageFoldersModel.h"

void ManageFoldersModel::NewTree(std::unique_ptr<CatalogTree> tree)
{
    if (tree)
        tree->RebuildTree();
    m_tree = std::move(tree);
}
