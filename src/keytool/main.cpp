// vellora-key: the hair key from the command line, without a display. The commands of
// TKeyMediaCommands are handed to vellora-key-media.

#include "TKeyTool.h"
#include "core/Vocabulary.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(cVellora);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    return TKeyTool::Run(QCoreApplication::arguments().mid(1), nullptr);
}
