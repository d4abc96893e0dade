// The installer: copies the program and its data, or only the user directory, and records
// where the user directory is.
#include "TBackWin.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vellora Install program");
    TBackWin backWin;
    backWin.show();
    backWin.Initialise(QCoreApplication::applicationDirPath());
    return app.exec();
}
