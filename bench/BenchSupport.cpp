#include "BenchSupport.h"

#include "core/MainDatabase.h"
#include "platform/Schema.h"
#include "shell/frmMain.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QSettings>

void RunUntilIdle()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<frmMain> StartProgramShown(const QTemporaryDir &dir)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quellmoor"), QStringLiteral("Maltwright"))
        .setValue(QStringLiteral("Settings/ShowAssistantAtStartup"), QStringLiteral("False"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("MALTWRIGHT_SPLASH_MS", "0");
    auto main = std::make_unique<frmMain>();
    main->show();
    for (int i = 0; i < 100 && !(main->Started() && main->isActiveWindow()); ++i)
        RunUntilIdle();
    return main;
}

RecipeDatabaseFixture::RecipeDatabaseFixture(const std::function<void(Database &)> &fill)
{
    db = CreateDatabaseFromSchema(dir.filePath(QStringLiteral("Maltwright.db")));
    Transaction tx(db);
    fill(db);
    tx.commit();
    main = std::make_unique<frmMain>();
    SetMainForm(main.get());
    SetMainDatabase(&db);
}

RecipeDatabaseFixture::~RecipeDatabaseFixture()
{
    SetMainDatabase(nullptr);
    SetMainForm(nullptr);
    main.reset();
}
