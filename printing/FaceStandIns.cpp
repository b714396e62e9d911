#include "printing/FaceStandIns.h"

#include <QFont>

namespace {

struct FaceStandIn {
    const char *Face;
    const char *StandIn;
};

// Liberation Sans and Serif share the advance widths of Arial and Times New Roman, so
// measured layouts come out as they would with the named faces. The old bitmap face of
// the report styles has no such twin; the plain sans face is closest in look.
constexpr FaceStandIn StandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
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

void InstallFaceStandIns()
{
    static const bool installed = [] {
        for (const FaceStandIn &s : StandIns)
            QFont::insertSubstitution(QString::fromLatin1(s.Face), QString::fromLatin1(s.StandIn));
        return true;
    }();
    (void)installed;
}
