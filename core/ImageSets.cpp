/*
 * Turns drawing descriptions into pixmaps for the program's lists, its picture array and free-size
 * drawings. ListImage, PictureImage and DrawnImage all end in Rendered, which splits a drawing
 * into "+" layers and paints each with PaintLayer. PaintLayer loads the SVG source through
 * DrawingSource, applies the "@a=b" swaps, puts each "%name%" stroke placeholder's set colour in
 * its place, and adds the set's gradients before rendering. Sources and finished pixmaps are held
 * in two static hashes that are never emptied, and failures are cached too. A set must be 1 to 3
 * by the time it reaches the paint tables, because it indexes them as set - 1.
 */
#include "core/ImageSets.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is called from this function outside
// one; DrawingSource calls it before it reads any drawing not yet cached.
static void initImageResource()
{
    Q_INIT_RESOURCE(images);
}

namespace {

// The paints the drawings name. A drawing fills areas with "url(#name)" (a top-to-bottom
// gradient) and strokes lines with "%name%" (the gradient's lower colour). Set 1 is flat
// and keeps to the sixteen classic colours; set 2 is soft; set 3 is bright and glossy.
struct Paint {
    const char *name;
    const char *top[3];
    const char *bottom[3];
};

// clang-format off
const Paint kPaints[] = {
    {"ink",        {"#000000", "#3a3a3a", "#1f3350"}, {"#000000", "#3a3a3a", "#1f3350"}},
    {"paper",      {"#ffffff", "#ffffff", "#ffffff"}, {"#ffffff", "#e6eaf0", "#cfdcee"}},
    {"metal",      {"#c0c0c0", "#ececec", "#f4f6f8"}, {"#c0c0c0", "#a6a6a6", "#8d99a8"}},
    {"dark",       {"#808080", "#6e6e6e", "#5a6878"}, {"#808080", "#404040", "#2b3644"}},
    {"blue",       {"#0000ff", "#7aa9e8", "#8cc4ff"}, {"#0000ff", "#2d5fb0", "#1456c8"}},
    {"green",      {"#008000", "#8cd47c", "#a4f08a"}, {"#008000", "#2f8f2f", "#128a1a"}},
    {"red",        {"#ff0000", "#f08a8a", "#ff9a86"}, {"#ff0000", "#b42828", "#d01a10"}},
    {"gold",       {"#ffff00", "#ffe88a", "#fff4a0"}, {"#ffff00", "#d8a62a", "#f0a800"}},
    {"folder",     {"#ffff00", "#ffe592", "#fff2b0"}, {"#ffff00", "#e8b84a", "#f2b020"}},
    {"folderback", {"#808000", "#dcae46", "#e8b440"}, {"#808000", "#b4862c", "#b87a10"}},
    {"sys",        {"#00ffff", "#a8cdf2", "#bfe2ff"}, {"#00ffff", "#5f92d0", "#4a90e8"}},
    {"sysback",    {"#008080", "#6f9ccc", "#7ab4f0"}, {"#008080", "#3e6a9e", "#1e5cb0"}},
    {"beer",       {"#ffff00", "#f8c450", "#ffcf40"}, {"#ffff00", "#c07418", "#d26a00"}},
    {"foam",       {"#ffffff", "#ffffff", "#ffffff"}, {"#ffffff", "#f0e6c8", "#f6ead0"}},
    {"hop",        {"#00ff00", "#aee07a", "#c2f27e"}, {"#00ff00", "#4e9a2e", "#3a9c14"}},
    {"glass",      {"#00ffff", "#eef8ff", "#f2fbff"}, {"#00ffff", "#b6dcf0", "#a8dcf8"}},
    {"wood",       {"#800000", "#c89a64", "#d8a468"}, {"#800000", "#8c5c2c", "#9a5a1e"}},
    {"book",       {"#000080", "#6d8fd0", "#7aa4f0"}, {"#000080", "#34559c", "#2850b0"}},
};
// clang-format on

// What each list and picture index shows, as drawings of core/images.
struct Keyed {
    const char *key;
    const char *drawing;
};

// clang-format off
const Keyed kToolbar[] = {
    {"New", "page+star"}, {"Open", "folder-open"}, {"Save", "disk"}, {"Print", "printer"},
    {"Cut", "scissors"}, {"Copy", "copy"}, {"Paste", "clipboard"}, {"Undo", "undo"},
    {"Redo", "undo:h"}, {"Insert", "table+plus"}, {"Delete", "table+cross"}, {"Gal", "jug"},
    {"OG", "hydrometer"}, {"IBU", "hop"}, {"CO2", "bubbles"}, {"Explorer", "folder-closed+magnifier"},
    {"Setup", "database+gear"},
    // The greyed looks of the four buttons that show their disabled state by picture.
    {"SaveTransparent", "disk"}, {"PrintTransparent", "printer"},
    {"CopyTransparent", "copy"}, {"PasteTransparent", "clipboard"},
};
// The large list holds only four of these keys, so KeyIcon gives the others their small picture
// alone.
const Keyed kSmall[] = {
    {"folder closed", "folder-closed"}, {"folder open", "folder-open"},
    {"style closed", "glass"}, {"style open", "glass+foam"},
    {"sysfolder closed", "folder-closed@folder=sys"}, {"sysfolder open", "folder-open@folder=sys"},
    {"document", "page+lines"}, {"database", "database"},
};
const Keyed kLarge[] = {
    {"folder closed", "folder-closed"}, {"style closed", "glass"},
    {"sysfolder closed", "folder-closed@folder=sys"}, {"document", "page+lines"},
};
// Entries are in PictureIndex order; PictureImage indexes this array directly.
const char *const kPictures[PictureCount] = {
    "arrow@blue=green", "arrow:h@blue=red", "arrow-up+bar", "arrow-up", "arrow-up:v", "arrow-up:v+bar:v",
    "arrow:h", "folder-closed+up-badge", "folder-closed+star", "list", "details",
    "play:h+endbar:h", "play:h", "play", "play+endbar",
};
// clang-format on

const int kSizes[3][4] = {
    // toolbar, small, large, picture array
    {16, 16, 32, 16},
    {16, 16, 32, 16},
    {24, 18, 36, 20},
};

// Exact, case-sensitive match on the key, first hit wins; nullptr for an unknown key, which
// ListImage turns into a null pixmap.
template <size_t N> const char *DrawingOf(const Keyed (&table)[N], const QString &key)
{
    for (const Keyed &k : table)
        if (key == QLatin1String(k.key))
            return k.drawing;
    return nullptr;
}

template <size_t N> QStringList KeysOf(const Keyed (&table)[N])
{
    QStringList keys;
    for (const Keyed &k : table)
        keys << QString::fromLatin1(k.key);
    return keys;
}

// The paints of a set as SVG definitions.
QByteArray PaintDefinitions(int set)
{
    // Each paint becomes a vertical gradient whose id is its name, so "url(#name)" in a drawing
    // resolves to it.
    QByteArray defs("<defs>");
    for (const Paint &p : kPaints)
        defs += QByteArray("<linearGradient id=\"") + p.name + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                + "<stop offset=\"0\" stop-color=\"" + p.top[set - 1] + "\"/><stop offset=\"1\" stop-color=\""
                + p.bottom[set - 1] + "\"/></linearGradient>";
    return defs + "</defs>";
}

QByteArray DrawingSource(const QString &name)
{
    // A file that cannot be read is stored as an empty array, so it is not tried again and
    // PaintLayer refuses it each time.
    static QHash<QString, QByteArray> sources;
    auto it = sources.constFind(name);
    if (it != sources.cend())
        return *it;
    initImageResource();
    QFile file(QStringLiteral(":/images/") + name + QStringLiteral(".svg"));
    QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    sources.insert(name, text);
    return text;
}

// Paints one layer ("name[:h|:v][@a=b...]") over the image; false for an unknown drawing.
bool PaintLayer(QPainter &painter, const QString &layer, QSize size, int set)
{
    // "folder-closed@folder=sys" gives the name "folder-closed" and one swap, "folder=sys".
    QStringList swaps = layer.split(u'@');
    QString name = swaps.takeFirst();
    bool mirror = false, flip = false;
    // Only one suffix, the last two characters, is taken, so a layer is either mirrored or
    // flipped, not both.
    if (name.endsWith(QLatin1String(":h")) || name.endsWith(QLatin1String(":v"))) {
        (name.endsWith(u'h') ? mirror : flip) = true;
        name.chop(2);
    }
    QByteArray svg = DrawingSource(name);
    if (svg.isEmpty())
        return false;
    // The swap "folder=sys" rewrites "#folder" to "#sys" for gradient references and "%folder" to
    // "%sys" for stroke placeholders; a part without exactly one "=" is ignored.
    for (const QString &swap : swaps) {
        const QStringList pair = swap.split(u'=');
        if (pair.size() == 2)
            svg.replace("#" + pair[0].toLatin1(), "#" + pair[1].toLatin1())
                .replace("%" + pair[0].toLatin1(), "%" + pair[1].toLatin1());
    }
    // This runs after the swaps, so a swapped placeholder takes the colour of the paint it was
    // swapped to.
    for (const Paint &p : kPaints)
        svg.replace(QByteArray("%") + p.name + "%", p.bottom[set - 1]);
    // The definitions go just after the ">" that closes the opening svg tag, making them the
    // root's first child.
    const qsizetype open = svg.indexOf('>', svg.indexOf("<svg"));
    svg.insert(open + 1, PaintDefinitions(set));

    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    painter.save();
    // Translating by the full width before scaling by -1 maps the mirrored drawing back onto the
    // image; the same holds vertically for a flip.
    painter.translate(mirror ? size.width() : 0, flip ? size.height() : 0);
    painter.scale(mirror ? -1 : 1, flip ? -1 : 1);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.restore();
    return true;
}

// The washed-out grey of a disabled button's picture.
void Grey(QImage &image)
{
    // For an opaque pixel with grey 100, light is 128 + 50 = 178 and alpha drops to 191, giving
    // each channel 178 * 191 / 255 = 133.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int alpha = qAlpha(c);
            // Fully transparent pixels are skipped, which also keeps the un-premultiplying from
            // dividing by zero.
            if (alpha == 0)
                continue;
            // Premultiplied pixels: un-premultiply, lighten the grey, premultiply again.
            const int grey = qGray(qRed(c) * 255 / alpha, qGreen(c) * 255 / alpha, qBlue(c) * 255 / alpha);
            const int light = 128 + grey / 2;
            const int a = alpha * 3 / 4;
            line[x] = qRgba(light * a / 255, light * a / 255, light * a / 255, a);
        }
    }
}

QPixmap Rendered(const QString &drawing, QSize size, int set, bool grey)
{
    static QHash<QString, QPixmap> cache;
    // The key holds drawing, size, set and grey, so each combination is rendered only once per
    // run.
    const QString id =
        QStringLiteral("%1|%2x%3|%4|%5").arg(drawing).arg(size.width()).arg(size.height()).arg(set).arg(grey);
    auto it = cache.constFind(id);
    if (it != cache.cend())
        return *it;

    // The image is made in device pixels and the pixmap is given the ratio, so it is drawn at its
    // logical size; without an application the ratio is 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize pixels = size * ratio;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty size or any failed layer leaves drawn false. The && then skips the remaining
    // layers, and a null pixmap is cached.
    bool drawn = !size.isEmpty();
    {
        // The painter's scope closes before Grey, so all painting is finished before the pixels
        // are changed.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QString &layer : drawing.split(u'+'))
            drawn = drawn && PaintLayer(painter, layer, pixels, set);
    }
    QPixmap pixmap;
    if (drawn) {
        if (grey)
            Grey(image);
        pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(ratio);
    }
    cache.insert(id, pixmap);
    return pixmap;
}

int SizeIndex(ImageList list)
{
    // Rows of kSizes hold the toolbar, small and large columns at 0 to 2; column 3 is the picture
    // array's, which PictureSize reads.
    return list == ImageList::Toolbar ? 0 : list == ImageList::Small ? 1 : 2;
}

} // namespace

int IconSetForStyle(int iconStyle)
{
    return iconStyle == 0 ? 1 : iconStyle == 1 ? 2 : 3;
}

const QStringList &ImageKeys(ImageList list)
{
    static const QStringList toolbar = KeysOf(kToolbar), small = KeysOf(kSmall), large = KeysOf(kLarge);
    return list == ImageList::Toolbar ? toolbar : list == ImageList::Small ? small : large;
}

int ImageSize(int set, ImageList list)
{
    // The set is clamped, so a value below 1 uses set 1's sizes and one above 3 uses set 3's.
    return kSizes[qBound(1, set, 3) - 1][SizeIndex(list)];
}

int PictureSize(int set)
{
    return kSizes[qBound(1, set, 3) - 1][3];
}

QPixmap ListImage(int iconStyle, ImageList list, const QString &key)
{
    const char *drawing = list == ImageList::Toolbar ? DrawingOf(kToolbar, key)
                          : list == ImageList::Small ? DrawingOf(kSmall, key)
                                                     : DrawingOf(kLarge, key);
    if (!drawing)
        return QPixmap();
    const int set = IconSetForStyle(iconStyle);
    const int side = ImageSize(set, list);
    // Keys ending in "Transparent" are the disabled looks and are rendered grey.
    return Rendered(QString::fromLatin1(drawing), QSize(side, side), set, key.endsWith(QLatin1String("Transparent")));
}

QIcon ListIcon(int iconStyle, ImageList list, const QString &key)
{
    const QPixmap pixmap = ListImage(iconStyle, list, key);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QIcon KeyIcon(int iconStyle, const QString &key)
{
    // The small pixmap comes first, and the large one, where the key has one, is added alongside
    // it so the icon holds both sizes.
    QIcon icon = ListIcon(iconStyle, ImageList::Small, key);
    const QPixmap large = ListImage(iconStyle, ImageList::Large, key);
    if (!large.isNull())
        icon.addPixmap(large);
    return icon;
}

QPixmap PictureImage(int iconStyle, int index)
{
    if (index < 0 || index >= PictureCount)
        return QPixmap();
    const int set = IconSetForStyle(iconStyle);
    const int side = PictureSize(set);
    return Rendered(QString::fromLatin1(kPictures[index]), QSize(side, side), set, false);
}

QPixmap DrawnImage(const QString &drawing, QSize size, int set)
{
    // The set is clamped here because Rendered indexes the paint tables with it directly.
    return Rendered(drawing, size, qBound(1, set, 3), false);
}
