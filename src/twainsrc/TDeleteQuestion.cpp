/*
 * Asks a modal Yes/No question about deleting recorded images, with No as the default button, so a
 * stray Enter keeps them.
 */
#include "TDeleteQuestion.h"

#include <QMessageBox>

bool TDeleteQuestion::Ask(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Delete recorded images"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName("DeleteMsg");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
