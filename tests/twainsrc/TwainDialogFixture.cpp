/*
 * Adds scripted answers to message boxes and a read-only user folder to the image store fixture.
 * TearDown gives write permission back before the base teardown removes the files.
 */
#include "TwainDialogFixture.h"

#include "WhenShown.h"

#include <QAbstractButton>
#include <QFile>
#include <sys/stat.h>

void TwainDialogFixture::TearDown()
{
    ::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0755);
    ::chmod(QFile::encodeName(TwainFile()).constData(), 0644);
    TwainFixture::TearDown();
}

void TwainDialogFixture::Answer(QMessageBox::StandardButton button)
{
    // Registers a handler for the next box shown, so Answer must be called before the action that
    // shows it.
    whenShown<QMessageBox>([this, button](QMessageBox* box) {
        FMessages << box->objectName() + QLatin1Char(':') + box->text();
        box->button(button)->click();
    });
}

void TwainDialogFixture::MakeReadOnly()
{
    ASSERT_EQ(::chmod(QFile::encodeName(TwainFile()).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0555), 0);
    // Closes the store's data sets so they are opened again under the new permissions.
    FStore->CloseDataSets();
}
