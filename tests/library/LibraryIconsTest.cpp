// The library's pictures come from the image set that IconStyle chooses.
#include "library/LibraryIcons.h"
#include "core/AppSettings.h"
#include "core/ImageSets.h"

#include <gtest/gtest.h>

namespace {

QImage At(const QIcon &icon, int side)
{
    return icon.pixmap(side).toImage();
}

TEST(LibraryIconsTest, NodeImagesAndButtonPicturesFollowTheIconStyle)
{
    for (int style : {0, 2}) {
        SCOPED_TRACE(style);
        AppSettings settings;
        settings.IconStyle = style;
        SetSettings(&settings);
        const int set = IconSetForStyle(style);
        const int small = ImageSize(set, ImageList::Small), large = ImageSize(set, ImageList::Large);
        const QIcon folder = LibraryImage(QStringLiteral("folder closed"));
        EXPECT_EQ(At(folder, small), ListImage(style, ImageList::Small, QStringLiteral("folder closed")).toImage());
        EXPECT_EQ(At(folder, large), ListImage(style, ImageList::Large, QStringLiteral("folder closed")).toImage());
        // A key of the small list only is drawn at the small size.
        EXPECT_FALSE(LibraryImage(QStringLiteral("style open")).isNull());
        EXPECT_TRUE(LibraryImage(QStringLiteral("no such picture")).isNull());
        EXPECT_EQ(At(LibraryPicture(PicBack), PictureSize(set)), PictureImage(style, PicBack).toImage());
        // Node icons are kept per style: a switch of the style shows the other set.
        EXPECT_EQ(At(NodeIcon(QStringLiteral("document"), QString()), 16),
                  At(LibraryImage(QStringLiteral("document")), 16));
        SetSettings(nullptr);
    }
}

} // namespace
