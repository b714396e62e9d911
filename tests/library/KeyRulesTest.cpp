// Reading node keys strictly, and the rules windows ask before offering a command.
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

TEST(NodeKeyTest, OnlyWellFormedKeysAreRead)
{
    // Each row gives a key, whether it parses, and, when it does, the id and view expected; view
    // is -1 for keys without a view part.
    const struct {
        const char *key;
        bool valid;
        int id;
        int view;
    } cases[] = {
        {"X:DB", true, 0, -1},   {"X:STYLE", true, 0, -1}, {"F:-1", true, -1, -1},
        {"G:0", true, 0, -1},    {"F:12", true, 12, -1},   {"S:0:1", true, 0, 1},
        {"R:40:3", true, 40, 3}, {"F:7x", false, 0, 0},    {"R:", false, 0, 0},
        {"R:5", false, 0, 0},    {"R:5:4", false, 0, 0},   {"S:3:2", false, 0, 0},
        {"R:5:03", false, 0, 0}, {"F: 7", false, 0, 0},    {"F:+7", false, 0, 0},
        {"F:-2", false, 0, 0},   {"F:", false, 0, 0},      {"X:FOO", false, 0, 0},
        {"Q:1", false, 0, 0},    {"f:1", false, 0, 0},     {"F:99999999999", false, 0, 0},
        {"R:-1:0", false, 0, 0}, {"", false, 0, 0},
    };
    for (const auto &c : cases) {
        const std::optional<NodeKey> k = ParseNodeKey(QString::fromLatin1(c.key));
        EXPECT_EQ(k.has_value(), c.valid) << c.key;
        // The fields are compared only when the parse was both expected and done, so a wrong
        // validity is reported once.
        if (k && c.valid) {
            EXPECT_EQ(k->id, c.id) << c.key;
            EXPECT_EQ(k->view, c.view) << c.key;
        }
    }
    // KeyId throws on a key ParseNodeKey rejects, yet accepts a negative id.
    EXPECT_THROW(KeyId("F:7x"), AppError);
    EXPECT_EQ(KeyId("G:-1"), -1);
}

TEST(KeyRulesTest, EditingDeletingAndNewFoldersFollowTheKind)
{
    // Ids -1 and 0 are neither editable nor deletable; id 0 holds folders, while -1 does not; S
    // with id 0 is fixed, S with other ids editable.
    const struct {
        const char *key;
        bool editable;
        bool holdsFolders;
    } cases[] = {
        {"X:DB", false, false},  {"X:STYLE", false, false}, {"F:-1", false, false}, {"G:-1", false, false},
        {"F:0", false, true},    {"G:0", false, true},      {"F:5", true, true},    {"G:5", true, true},
        {"R:12:0", true, false}, {"S:0:1", false, false},   {"S:3:1", true, false}, {"F:7x", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsEditableKey(c.key), c.editable) << c.key;
        // Deletability equals editability in every row.
        EXPECT_EQ(CanDeleteKey(c.key), c.editable) << c.key;
        EXPECT_EQ(CanHoldFolders(c.key), c.holdsFolders) << c.key;
    }
}

TEST(KeyRulesTest, DropsStayWithinTheirKind)
{
    // Recipes drop onto S nodes or F nodes with id 0 or above, never onto G. S nodes drop only
    // onto G with id 0 or above; S:0:0 never moves. Folders never drop onto themselves or onto the
    // other kind, and F:0 never moves. Malformed keys on either side refuse the drop.
    const struct {
        const char *dragged;
        const char *target;
        bool allowed;
    } cases[] = {
        {"R:12:3", "S:0:1", true}, {"R:12:0", "F:-1", false}, {"R:12:0", "F:0", true},   {"R:12:3", "F:7", true},
        {"R:12:3", "S:4:0", true}, {"R:12:3", "G:2", false},  {"F:4", "G:2", false},     {"S:3:1", "F:2", false},
        {"S:3:1", "G:2", true},    {"S:3:1", "G:-1", false},  {"S:0:0", "G:0", false},   {"F:4", "F:4", false},
        {"F:4", "F:9", true},      {"F:4", "F:0", true},      {"G:4", "G:0", true},      {"F:0", "F:4", false},
        {"X:DB", "F:4", false},    {"F:7x", "F:4", false},    {"R:12:3", "F:9y", false}, {"R:", "F:0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CanDrop(c.dragged, c.target), c.allowed) << c.dragged << " onto " << c.target;
}
