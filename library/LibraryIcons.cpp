/*
 * Turns image keys and picture numbers into icons from the image set that the current IconStyle
 * setting picks, building each node icon once and reusing it.
 */
#include "library/LibraryIcons.h"

#include "core/AppSettings.h"
#include "core/ImageSets.h"

#include <QHash>
#include <QToolButton>

// The pictures come from the image set that IconStyle chooses, read when a window takes them.
QIcon LibraryImage(const QString &imageKey)
{
    return KeyIcon(SettingsOrDefaults().IconStyle, imageKey);
}

QIcon NodeIcon(const QString &closedKey, const QString &openKey)
{
    // Thousands of nodes share a handful of icons.
    static QHash<QString, QIcon> cache;
    const QString open = openKey.isEmpty() ? closedKey : openKey;
    // The cache key holds both image keys and the icon style, so changing the style builds new
    // icons instead of reusing old ones. An empty open key falls back to the closed image.
    const QString id = closedKey + u'|' + open + u'|' + QString::number(SettingsOrDefaults().IconStyle);
    const auto it = cache.constFind(id);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    const QIcon closedImage = LibraryImage(closedKey);
    const QIcon openImage = LibraryImage(open);
    // Both images are added at 16 and 32 pixels: the closed one for the normal state and the open
    // one for the selected state.
    for (int size : {16, 32}) {
        icon.addPixmap(closedImage.pixmap(size), QIcon::Normal);
        icon.addPixmap(openImage.pixmap(size), QIcon::Selected);
    }
    cache.insert(id, icon);
    return icon;
}

QIcon LibraryPicture(int index)
{
    const QPixmap picture = PictureImage(SettingsOrDefaults().IconStyle, index);
    // A picture the set lacks gives an empty icon.
    return picture.isNull() ? QIcon() : QIcon(picture);
}

QToolButton *PictureButton(QWidget *parent, const char *name, const char *toolTip, int picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(toolTip));
    button->setIcon(LibraryPicture(picture));
    return button;
}
