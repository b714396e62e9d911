/*
 * Checks two things shown in messages. First, that each named error code keeps the number users
 * see: an AppError is thrown and caught, and both its number and the current error text are
 * compared with that number. Second, that ShortPiece quotes values with unprintable characters
 * replaced by U+FFFD and long values cut short.
 */
#include "platform/AppError.h"
#include "platform/GuardedCall.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

// The named codes carry the numbers users see in messages and may quote back.
TEST(ErrorCode, NamesKeepTheNumbersShownInMessages)
{
    // Names may share a number: TreeNotLoaded and RowNotAdded both expect 1003, and
    // IngredientsClosed and NodeInTree both expect -1. The table therefore checks each name's
    // number, not that the numbers are distinct.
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
        // The error is thrown for real and the text is read inside the catch block, so
        // CurrentErrorText is checked while that AppError is the one being handled.
        try {
            throw AppError(c.code, QStringLiteral("Test"), QStringLiteral("Failed."));
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), c.shown);
            // The expected text is the message followed by the number in parentheses; for example,
            // DuplicateKey gives "Failed. (457)".
            EXPECT_EQ(CurrentErrorText(), QStringLiteral("Failed. (%1)").arg(c.shown));
        }
    }
}

// Messages quote names and values of files from anywhere: only printable text reaches
// a box. Each control character, line or paragraph separator, and character that
// changes the writing direction shows as U+FFFD; the rest is kept (the joiners and the
// soft hyphen that real names hold too), and a long value is still cut.
TEST(ShortPiece, QuotesPrintableTextOnly)
{
    const QChar mark(0xFFFD);
    // One character stored as two UTF-16 units. It must come through unchanged, while the lone
    // high surrogate case below must become a single mark.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // a pair of surrogates
    const QString zwnj(QChar(0x200C));
    const QString zwj(QChar(0x200D));
    const QString persian =
        QString::fromUtf8("\xD9\x85\xDB\x8C") + zwnj + QString::fromUtf8("\xD8\xB4\xD9\x88\xD8\xAF");
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA9") + zwj + QString::fromUtf8("\xF0\x9F\x91\xA7");
    const QString scotland = QString::fromUtf8("\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3"
                                               "\xF3\xA0\x81\xA3\xF3\xA0\x81\xB4\xF3\xA0\x81\xBF"); // tags
    QString directions;
    QString directionsShown;
    // Each of the twelve direction characters is preceded by a 'd', so the expected text
    // alternates 'd' and a mark. This also shows that every replaced character yields exactly one
    // mark, never zero or two.
    for (const char16_t u :
         {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069}) {
        directions += QLatin1Char('d') + QChar(u);
        directionsShown += QLatin1Char('d') + mark;
    }
    // The two 50-character cases show the cut: 37 characters are kept and "..." is added, 40 in
    // all. The result is the same whether the kept characters were replaced by marks or left as
    // they were.
    const struct {
        const char *what;
        QString value;
        QString shown;
    } cases[] = {
        {"plain text", QStringLiteral("Brew Day Pale Ale"), QStringLiteral("Brew Day Pale Ale")},
        {"letters beyond ASCII and a pair of surrogates", QString::fromUtf8("Märzen \xE5\x95\xA4\xE9\x85\x92 ") + smile,
         QString::fromUtf8("Märzen \xE5\x95\xA4\xE9\x85\x92 ") + smile},
        {"zero bytes", QString(3, QChar(0)), QString(3, mark)},
        {"line breaks, tab and bell", QStringLiteral("a\nb\r\tc\a"),
         QStringLiteral("a") + mark + "b" + mark + mark + "c" + mark},
        {"a text direction override", QStringLiteral("Ale") + QChar(0x202E) + "rm.exe",
         QStringLiteral("Ale") + mark + "rm.exe"},
        {"line and paragraph separators", QStringLiteral("x") + QChar(0x2028) + QChar(0x2029),
         QStringLiteral("x") + mark + mark},
        {"a lone surrogate", QStringLiteral("y") + QChar(0xD800), QStringLiteral("y") + mark},
        {"every mark and control of the writing direction", directions, directionsShown},
        {"a non-joiner in a Persian word", persian, persian},
        {"a joiner in an emoji sequence", family, family},
        {"a soft hyphen", QStringLiteral("Hopfen") + QChar(0x00AD) + "garten",
         QStringLiteral("Hopfen") + QChar(0x00AD) + "garten"},
        {"a flag of tag characters", scotland, scotland},
        {"format characters beside the direction controls", QString(QChar(0x200B)) + QChar(0x2060) + QChar(0x206A),
         QString(QChar(0x200B)) + QChar(0x2060) + QChar(0x206A)},
        {"a private-use character", QString(QChar(0xE000)), QString(QChar(0xE000))},
        {"a name of 50 zero bytes", QString(50, QChar(0)), QString(37, mark) + QStringLiteral("...")},
        {"a long name", QString(50, QLatin1Char('n')), QString(37, QLatin1Char('n')) + QStringLiteral("...")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // SCOPED_TRACE labels a failure with the case's description, since all cases share this
        // one assertion.
        EXPECT_EQ(ShortPiece(c.value), c.shown);
    }
}
