#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Quellmoor");
    QApplication::setApplicationName("Maltwright");
    QMainWindow window;
    window.setObjectName("frmMain");
    window.setWindowTitle("Maltwright");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
