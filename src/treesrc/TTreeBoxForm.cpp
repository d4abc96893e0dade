#include "TTreeBoxForm.h"
#include "globalsrc/TLegibleColours.h"

#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int cMargin = 3;
} // namespace

TTreeBoxForm::TTreeBoxForm(QWidget* parent, const TTexts& texts) : QWidget(parent)
{
    setObjectName(texts.name);
    setProperty("helpContext", texts.helpContext);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    GoBn = new QPushButton(texts.goCaption, Panel1);
    GoBn->setObjectName("GoBn");
    GoBn->setToolTip(texts.goHint);
    TLegibleColours::OwnText(GoBn, QPalette::ButtonText, Qt::blue);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->setToolTip(texts.boxHint);
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ComboBox2->lineEdit()->installEventFilter(this);
    connect(GoBn, &QPushButton::clicked, this, [this] { GoBnClick(); });
    setTabOrder(ComboBox2, GoBn);
    // The button only as wide as its caption: the pane is narrow and the box needs the room.
    const int goWidth = GoBn->fontMetrics().horizontalAdvance(texts.goCaption) + 4 * cMargin;
    const int height = qMax(GoBn->sizeHint().height(), ComboBox2->sizeHint().height());
    GoBn->setGeometry(cMargin, cMargin, goWidth, height);
    ComboBox2->move(goWidth + 2 * cMargin, cMargin);
    setFixedHeight(height + 2 * cMargin);
}

void TTreeBoxForm::SetBoxFont(const QFont& font)
{
    ComboBox2->setFont(font);
    update();
}

void TTreeBoxForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Panel1->resize(size());
    const int width = this->width() - ComboBox2->x() - fontMetrics().horizontalAdvance('w');
    ComboBox2->resize(qMax(width, 0), GoBn->height());
}

bool TTreeBoxForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ComboBox2->lineEdit() || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    QLineEdit* edit = ComboBox2->lineEdit();
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GoBnClick();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (edit->hasSelectedText()) {
            edit->setText(edit->text().left(edit->selectionStart()));
            edit->end(false);
        }
        return false;
    default:
        return false;
    }
}
