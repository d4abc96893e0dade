/*
 * A progress window for a database update. initialise sets the heading and empties the list, Add
 * appends lines while the caller keeps working, and Finish shows the Finish button and spins its
 * own event loop until the user ends it. Closing and Escape are refused until Finish is running;
 * after that they end the wait, just as the button does.
 */
#include "TShowMsgForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TShowMsgForm::TShowMsgForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ShowMsgForm");
    setWindowTitle("Updating your database");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OKBtn = new QPushButton("&Finish", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    OKBtn->hide();
    connect(OKBtn, &QPushButton::clicked, this, &TShowMsgForm::OKBtnClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Memo1, 1);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    resize(420, 300);
}

void TShowMsgForm::initialise(TIniFiler* iniFiler, const QString& heading)
{
    FIniFiler = iniFiler;
    Label1->setText(heading);
    Memo1->clear();
    // Reset so that the same form can be used for another run.
    FDoClose = false;
}

void TShowMsgForm::Add(const QString& line)
{
    Memo1->appendPlainText(line);
    // Jumps to the newest line so that the latest step stays in view.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    // Paints at once, since the busy caller gives the event loop no chance to.
    Memo1->repaint();
}

void TShowMsgForm::Finish()
{
    OKBtn->show();
    OKBtn->setFocus();
    repaint();
    // The caller's hourglass would hide that the window now waits for the user.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    FFinishing = true;
    // A local event loop: WaitForMoreEvents sleeps until an event arrives. Then the button, close
    // box or Escape sets FDoClose.
    while (!FDoClose) {
        // Shows the window again if something hid it, so the wait always stays visible.
        if (!isVisible())
            show();
        raise();
        activateWindow();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    FFinishing = false;
    // Pairs with the override set above, which puts the caller's cursor back.
    QApplication::restoreOverrideCursor();
    hide();
}

void TShowMsgForm::OKBtnClick()
{
    FDoClose = true;
    // Lets pending events run before control returns to the loop in Finish.
    QApplication::processEvents();
}

// The list belongs to an operation that cannot be stopped: until the end it stays open; at the
// end the close box and Escape act as "Finish".
void TShowMsgForm::closeEvent(QCloseEvent* event)
{
    // Always ignored; the window is hidden only by Finish.
    event->ignore();
    if (FFinishing)
        FDoClose = true;
}

void TShowMsgForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (FFinishing)
            FDoClose = true;
        return;
    }
    QDialog::keyPressEvent(event);
}
