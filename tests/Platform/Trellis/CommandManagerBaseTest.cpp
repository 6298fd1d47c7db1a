#include "Trellis/CommandManagerBase.h"

#include <gtest/gtest.h>

using namespace Vireo;

namespace {
struct Add : UndoCommand {
    int& target;
    int by;
    bool fail;
    Add(int& t, int b, bool f = false) : target(t), by(b), fail(f) {}
    Error Do() override { if (fail) return Error(5); target += by; return {}; }
    void Undo() override { target -= by; }
    unistring GetName() const override { return u"Add"; }
};
}

TEST(CommandManagerBase, UndoRedoLimitFailureAndFactory)
{
    int v = 0;
    CommandManagerBase m;
    ASSERT_FALSE(m.Execute(std::make_unique<Add>(v, 1)));
    ASSERT_FALSE(m.Execute(std::make_unique<Add>(v, 10)));
    EXPECT_EQ(m.Execute(std::make_unique<Add>(v, 100, true)).Code(), 5);
    EXPECT_EQ(m.UndoCount(), 2u) << "a failed command is not kept";
    m.Undo();
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(m.CanRedo());
    m.Redo();
    EXPECT_EQ(v, 11);
    m.Undo();
    ASSERT_FALSE(m.Execute(std::make_unique<Add>(v, 5)));
    EXPECT_FALSE(m.CanRedo()) << "a new command clears redo";
    m.SetLimit(1);
    EXPECT_EQ(m.UndoCount(), 1u);
    m.Undo();
    m.Undo();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(m.ExecuteID(7).Code(), 3);
    m.SetUndoCommandFactory([&](int id) { return std::make_unique<Add>(v, id); });
    ASSERT_FALSE(m.ExecuteID(7));
    EXPECT_EQ(v, 8);
    EXPECT_EQ(m.GetUndoName(), u"Add");
    m.Clear();
    EXPECT_FALSE(m.CanUndo());
}
