// Removes an installation of Vellora: uninstall [--yes] [--remove-user] <folder>. Without
// --yes it asks first, offering to remove the user folder too.
#include "TUninstaller.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

const QString cTitle = QStringLiteral("Uninstall Vellora");

bool ask(TUninstaller& uninstaller, bool& removeUser)
{
    QMessageBox box(QMessageBox::Question, cTitle,
                    "Remove Vellora from " + uninstaller.Dest() + "?",
                    QMessageBox::Yes | QMessageBox::No);
    // No is the default button, so pressing Enter does not remove anything.
    box.setDefaultButton(QMessageBox::No);
    QCheckBox userCb("Also remove your user folder " + uninstaller.UserFolder() +
                     "\nwith your notes, recorded images and species groups");
    userCb.setChecked(removeUser);
    // The box offers the checkbox only when a user folder is recorded. Its starting state comes
    // from --remove-user.
    if (!uninstaller.UserFolder().isEmpty())
        box.setCheckBox(&userCb);
    if (box.exec() != QMessageBox::Yes)
        return false;
    // The choice made in the box replaces the one given on the command line.
    removeUser = userCb.isChecked();
    return true;
}

void report(bool interactive, const QString& text, bool failed)
{
    if (!interactive) {
        // Without dialogs, failures go to stderr and other messages to stdout.
        std::fprintf(failed ? stderr : stdout, "%s\n", qPrintable(text));
        return;
    }
    if (failed)
        QMessageBox::warning(nullptr, cTitle, text);
    else
        QMessageBox::information(nullptr, cTitle, text);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // removeAll takes out every copy of a flag and returns how many there were. Flags may stand
    // anywhere, and only the folder should be left in args.
    const bool interactive = !args.removeAll("--yes");
    bool removeUser = args.removeAll("--remove-user") > 0;
    std::unique_ptr<QCoreApplication> app;
    // A QApplication is made only when dialogs will be shown. With --yes a QCoreApplication is
    // enough.
    if (interactive)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    // Exit codes: 2 for wrong usage, 1 when no installation is found or something was left, 0 when
    // everything was removed or the user declined.
    if (args.size() != 1) {
        report(interactive, "Usage: uninstall [--yes] [--remove-user] <folder>", true);
        return 2;
    }
    TUninstaller uninstaller(args.first());
    if (!uninstaller.Load()) {
        report(interactive, "No installation of Vellora was found in " + uninstaller.Dest() + ".",
               true);
        return 1;
    }
    if (interactive && !ask(uninstaller, removeUser))
        return 0;
    uninstaller.Uninstall(removeUser);
    if (!uninstaller.Failures().isEmpty()) {
        report(interactive,
               "Vellora has been removed, except for:\n" + uninstaller.Failures().join('\n'), true);
        return 1;
    }
    report(interactive, "Vellora has been removed from " + uninstaller.Dest() + ".", false);
    return 0;
}
