#include "platform/AppError.h"
#include "platform/GuardedCall.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

// The named codes carry the numbers users see in messages and may quote back.
TEST(ErrorCode, NamesKeepTheNumbersShownInMessages)
{
    const struct {
        ErrorCode code;
        int shown;
    } cases[] = {
        {ErrorCode::Unnumbered, 0},           {ErrorCode::FileFailed, 1},       {ErrorCode::DamagedDatabase, 2},
        {ErrorCode::NotAllowed, 5},           {ErrorCode::Overflow, 6},         {ErrorCode::OutOfRange, 9},
        {ErrorCode::TypeMismatch, 13},        {ErrorCode::NoObject, 91},        {ErrorCode::DuplicateKey, 457},
        {ErrorCode::PrinterFailed, 482},      {ErrorCode::BadRecipeData, 1001}, {ErrorCode::DatabaseNotOpen, 1002},
        {ErrorCode::TreeNotLoaded, 1003},     {ErrorCode::RowNotAdded, 1003},   {ErrorCode::NotStored, 1004},
        {ErrorCode::NotAnExchangeFile, 1101}, {ErrorCode::ExportFailed, 1102},  {ErrorCode::ElementNotFound, 35601},
        {ErrorCode::IngredientsClosed, -1},   {ErrorCode::NodeInTree, -1},      {ErrorCode::DocumentChildren, -2},
        {ErrorCode::NodeConflict, -3},        {ErrorCode::TreeHasRoot, -4},     {ErrorCode::NodeNotInTree, -5},
        {ErrorCode::NodeNotInCollection, -6},
    };
    for (const auto &c : cases) {
        try {
            throw AppError(c.code, QStringLiteral("Test"), QStringLiteral("Failed."));
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), c.shown);
            EXPECT_EQ(CurrentErrorText(), QStringLiteral("Failed. (%1)").arg(c.shown));
        }
    }
}
