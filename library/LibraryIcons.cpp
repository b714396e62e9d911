#include "library/LibraryIcons.h"

#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QToolButton>

namespace {

QIcon Standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

QIcon LibraryImage(const QString &imageKey)
{
    static const QHash<QString, QStyle::StandardPixmap> images = {
        {QStringLiteral("database"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("sysfolder open"), QStyle::SP_DirLinkOpenIcon},
        {QStringLiteral("sysfolder closed"), QStyle::SP_DirLinkIcon},
        {QStringLiteral("folder open"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("folder closed"), QStyle::SP_DirClosedIcon},
        {QStringLiteral("style open"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("style closed"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("document"), QStyle::SP_FileIcon},
    };
    const auto it = images.find(imageKey);
    if (it == images.end())
        return QIcon();
    const QIcon icon = Standard(*it);
    // Not every style draws every picture: an open folder falls back to a closed one.
    if (icon.isNull() && imageKey.endsWith(QStringLiteral(" open")))
        return LibraryImage(imageKey.left(imageKey.size() - 5) + QStringLiteral(" closed"));
    if (icon.isNull() && imageKey.startsWith(QStringLiteral("sysfolder")))
        return LibraryImage(imageKey.mid(3));
    return icon;
}

QIcon NodeIcon(const QString &closedKey, const QString &openKey)
{
    // Thousands of nodes share a handful of icons.
    static QHash<QString, QIcon> cache;
    const QString open = openKey.isEmpty() ? closedKey : openKey;
    const QString id = closedKey + u'|' + open;
    const auto it = cache.constFind(id);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    const QIcon closedImage = LibraryImage(closedKey);
    const QIcon openImage = LibraryImage(open);
    for (int size : {16, 32}) {
        icon.addPixmap(closedImage.pixmap(size), QIcon::Normal);
        icon.addPixmap(openImage.pixmap(size), QIcon::Selected);
    }
    cache.insert(id, icon);
    return icon;
}

QIcon LibraryPicture(int index)
{
    static const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_ArrowRight,    QStyle::SP_ArrowLeft,          QStyle::SP_MediaSkipBackward,
        QStyle::SP_ArrowUp,       QStyle::SP_ArrowDown,          QStyle::SP_MediaSkipForward,
        QStyle::SP_ArrowBack,     QStyle::SP_FileDialogToParent, QStyle::SP_FileDialogNewFolder,
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView,
    };
    if (index < 0 || index >= int(std::size(pictures)))
        return QIcon();
    return Standard(pictures[index]);
}

QToolButton *PictureButton(QWidget *parent, const char *name, const char *toolTip, int picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(toolTip));
    button->setIcon(LibraryPicture(picture));
    return button;
}
