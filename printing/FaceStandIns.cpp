#include "printing/FaceStandIns.h"

#include <QFont>

namespace {

struct FaceStandIn {
    const char *Face;
    const char *StandIn;
};

// Liberation Sans, Serif and Mono share the advance widths of the faces they stand for,
// so measured layouts come out as they would with the named faces.
constexpr FaceStandIn StandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans"},
};

} // namespace

QStringList FacesWithStandIns()
{
    QStringList faces;
    for (const FaceStandIn &s : StandIns)
        faces << QString::fromLatin1(s.Face);
    return faces;
}

QString StandInFace(const QString &face)
{
    for (const FaceStandIn &s : StandIns)
        if (face.compare(QLatin1String(s.Face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.StandIn);
    return face;
}

void InstallFaceStandIns()
{
    static const bool installed = [] {
        for (const FaceStandIn &s : StandIns)
            QFont::insertSubstitution(QString::fromLatin1(s.Face), QString::fromLatin1(s.StandIn));
        return true;
    }();
    (void)installed;
}
