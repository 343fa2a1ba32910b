// Program entry point.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEL"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZEL"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
