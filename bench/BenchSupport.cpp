#include "BenchSupport.h"

#include "core/MainDatabase.h"
#include "platform/Schema.h"
#include "shell/frmMain.h"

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
