/*
 * Registers, through whenShown, the user's part in the group name form: the form's caption,
 * prompt, starting text and list items are recorded, the name is entered over the selected text,
 * and Enter is pressed. Whether the form is still visible afterwards is stored, and a form still
 * open is closed with Escape. The message box handler is registered before Enter, so it is already
 * waiting when Enter makes the box appear.
 */
#include "NameDialogScript.h"

#include "WhenShown.h"
#include "treesrc/TGroupNameForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

void NameDialogScript::Arm()
{
    whenShown<TGroupNameForm>([this](TGroupNameForm* form) {
        caption = form->windowTitle();
        prompt = form->PromptLabel->text();
        startText = form->SpecListCb->currentText();
        for (int i = 0; i < form->SpecListCb->count(); ++i)
            offered << form->SpecListCb->itemText(i);
        if (expectBox)
            whenShown<QMessageBox>([this](QMessageBox* box) {
                messages << box->text();
                QAbstractButton* button = box->button(answer);
                (button ? button : box->buttons().first())->click();
            });
        QLineEdit* edit = form->SpecListCb->lineEdit();
        edit->selectAll();
        // A name holding a control character is inserted instead, because no key click produces
        // that character.
        const bool typeable = std::none_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
        if (typeable)
            QTest::keyClicks(edit, name);
        else
            edit->insert(name);
        // For an empty name, keyClicks types nothing and the selected start text would remain, so
        // the edit is emptied explicitly.
        if (name.isEmpty())
            edit->clear();
        QTest::keyClick(edit, Qt::Key_Return);
        stayedOpen = form->isVisible();
        if (stayedOpen)
            QTest::keyClick(form, Qt::Key_Escape);
    });
}
