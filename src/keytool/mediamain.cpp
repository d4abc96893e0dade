// vellora-key-media: vellora-key with the commands that need pictures, rich text or archives,
// which vellora-key hands to it with its own command line.

#include "TKeyMediaCommands.h"
#include "TKeyTool.h"
#include "core/Vocabulary.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(cVellora);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    return TKeyTool::Run(QCoreApplication::arguments().mid(1), &TKeyMediaCommands::Find);
}
