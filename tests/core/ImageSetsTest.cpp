// The three icon sets: which set a style chooses, the keys and sizes of every list,
// the picture array, and the greyed looks of the disabled toolbar buttons.
#include "core/ImageSets.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ImageSetsTest, IconStyleChoosesTheSet)
{
    // Style 0 picks set 1 and style 1 picks set 2. Every other value, including 2, 5 and -1, falls
    // back to set 3.
    const struct {
        int style;
        int set;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {5, 3}, {-1, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(IconSetForStyle(c.style), c.set) << "IconStyle " << c.style;
}

TEST(ImageSetsTest, ListsHoldTheirKeysInOrder)
{
    // QStringList equality compares element by element, so these checks fix the order of the keys
    // as well as their content.
    EXPECT_EQ(ImageKeys(ImageList::Toolbar), QStringList({"New",
                                                          "Open",
                                                          "Save",
                                                          "Print",
                                                          "Cut",
                                                          "Copy",
                                                          "Paste",
                                                          "Undo",
                                                          "Redo",
                                                          "Insert",
                                                          "Delete",
                                                          "Gal",
                                                          "OG",
                                                          "IBU",
                                                          "CO2",
                                                          "Explorer",
                                                          "Setup",
                                                          "SaveTransparent",
                                                          "PrintTransparent",
                                                          "CopyTransparent",
                                                          "PasteTransparent"}));
    // The small list holds eight keys. The large list holds four, each also found in the small
    // list, so "database" exists only at the small size.
    EXPECT_EQ(ImageKeys(ImageList::Small), QStringList({"folder closed", "folder open", "style closed", "style open",
                                                        "sysfolder closed", "sysfolder open", "document", "database"}));
    EXPECT_EQ(ImageKeys(ImageList::Large),
              QStringList({"folder closed", "style closed", "sysfolder closed", "document"}));
}

TEST(ImageSetsTest, EveryPictureOfEverySetIsDrawnAtItsSize)
{
    // Sizes are indexed by style. Sets 1 and 2 share the 16 and 32 pixel sizes, while set 3 draws
    // larger, at 24, 18 and 36.
    const struct {
        ImageList list;
        int sizes[3];
    } lists[] = {
        {ImageList::Toolbar, {16, 16, 24}}, {ImageList::Small, {16, 16, 18}}, {ImageList::Large, {32, 32, 36}}};
    for (int style = 0; style < 3; ++style) {
        for (const auto &l : lists) {
            for (const QString &key : ImageKeys(l.list)) {
                const QPixmap picture = ListImage(style, l.list, key);
                // The message adds one to the style so it names the set, since style 0 picks set 1
                // for styles 0 and 1.
                ASSERT_FALSE(picture.isNull()) << key.toStdString() << " of set " << style + 1;
                // deviceIndependentSize divides by the pixmap's device pixel ratio, so a picture
                // drawn for a high-density screen still matches its logical size.
                EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(l.sizes[style], l.sizes[style]))
                    << key.toStdString();
                EXPECT_FALSE(ListIcon(style, l.list, key).isNull());
            }
        }
        // Valid picture indices run from 0 to PictureCount - 1, and the checks below test that
        // both ends just outside this range give a null pixmap.
        for (int i = 0; i < PictureCount; ++i)
            EXPECT_FALSE(PictureImage(style, i).isNull()) << "picture " << i << " of set " << style + 1;
    }
    // A key that no list holds gives a null pixmap rather than a placeholder.
    EXPECT_TRUE(ListImage(0, ImageList::Toolbar, QStringLiteral("Nonsense")).isNull());
    EXPECT_TRUE(ListImage(0, ImageList::Large, QStringLiteral("database")).isNull()); // small list only
    EXPECT_TRUE(PictureImage(0, PictureCount).isNull());
    EXPECT_TRUE(PictureImage(0, -1).isNull());
    // A drawing name that DrawnImage cannot draw also gives a null image.
    EXPECT_TRUE(DrawnImage(QStringLiteral("page+nonsense"), QSize(16, 16), 1).isNull());

    // A key's icon holds the sizes of the lists that have it.
    EXPECT_EQ(KeyIcon(2, QStringLiteral("document")).availableSizes(), (QList<QSize>{{18, 18}, {36, 36}}));
    // "database" is only in the small list, so its icon has just the one 16 pixel size.
    EXPECT_EQ(KeyIcon(0, QStringLiteral("database")).availableSizes(), QList<QSize>{QSize(16, 16)});
    // A key found in no list gives a null icon.
    EXPECT_TRUE(KeyIcon(0, QStringLiteral("Nonsense")).isNull());
}

TEST(ImageSetsTest, SetsDifferAndDisabledLooksAreGrey)
{
    const QImage set1 = ListImage(0, ImageList::Toolbar, QStringLiteral("Save")).toImage();
    const QImage set2 = ListImage(1, ImageList::Toolbar, QStringLiteral("Save")).toImage();
    // The same key must look different in set 1 and set 2, so the two sets are drawn apart.
    EXPECT_NE(set1, set2);
    // A style outside the list shows set 3, the same pictures as style 2.
    EXPECT_EQ(ListImage(5, ImageList::Toolbar, QStringLiteral("Save")).toImage(),
              ListImage(2, ImageList::Toolbar, QStringLiteral("Save")).toImage());

    // Each of these four toolbar keys has a "Transparent" twin that serves as the greyed, disabled
    // look of that button.
    for (const char *key : {"Save", "Print", "Copy", "Paste"}) {
        const QImage normal = ListImage(1, ImageList::Toolbar, QLatin1String(key)).toImage();
        const QImage grey =
            ListImage(1, ImageList::Toolbar, QLatin1String(key) + QStringLiteral("Transparent")).toImage();
        ASSERT_EQ(grey.size(), normal.size());
        EXPECT_NE(grey, normal) << key;
        // This counts the non-transparent pixels, so that a nearly empty image cannot pass the
        // grey test by having nothing to check.
        int painted = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                const QColor c = grey.pixelColor(x, y);
                // Fully transparent pixels carry no visible colour, so only painted pixels are
                // held to the grey rule.
                if (c.alpha() == 0)
                    continue;
                ++painted;
                // A pixel counts as grey when its channels nearly match. For example (120, 121,
                // 120) gives 1 + 1 = 2 and passes, while (120, 124, 120) gives 8 and fails.
                EXPECT_LE(qAbs(c.red() - c.green()) + qAbs(c.green() - c.blue()), 2) << key << " at " << x << "," << y;
            }
        EXPECT_GT(painted, 20) << key;
    }
}

} // namespace
