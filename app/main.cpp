#include "platform/FileSizeSignal.h"
#include "platform/LocalTimeZone.h"
#include "platform/SystemServices.h"
#include "platform/TypeAhead.h"
#include "shell/GuardedApplication.h"
#include "shell/SingleInstance.h"
#include "shell/StateReport.h"
#include "shell/frmMain.h"

int main(int argc, char **argv)
{
    // Before anything is written: a file grown past the size limit fails as a full disk does.
    CatchFileSizeSignal();
    ReadLocalTimeZoneOnce();
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName("Quellmoor");
    QApplication::setApplicationName("Maltwright");
    InstallKeyTimedTypeAhead(app);

    // Ending the process leaves the event loops, so the windows are torn down in order.
    bool ended = false;
    int endCode = 0;
    SetEndProcessHandler([&](int code) {
        ended = true;
        endCode = code;
        QCoreApplication::exit(code);
    });

    // A second start hands its files (or an activation) to the running program and ends.
    SingleInstance instance;
    QStringList paths = QCoreApplication::arguments();
    paths.removeFirst();
    switch (instance.Start(paths)) {
    case SingleInstance::Role::First:
        break;
    case SingleInstance::Role::Second:
        return 0;
    case SingleInstance::Role::Failed:
        return 1;
    }

    frmMain window;
    window.AttachSingleInstance(instance, paths);
    window.MDIForm_Load();
    InstallStateReport(&window);
    window.show(); // the first show runs the start-up sequence
    const int rc = QApplication::exec();
    return ended ? endCode : rc;
}
