#include "TTreeBoxForm.h"
#include "TLongestNames.h"
#include "globalsrc/TLegibleColours.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace {
constexpr int cMargin = 3;
// The box shows at least this many characters: a group name such as "Default" whole.
constexpr int cBoxCharacters = 10;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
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
    ComboBox2->setMinimumContentsLength(cBoxCharacters);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox2->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // Typed keys reach the box, which has its edit take the focus for it and hands them on
    // without filters: the box itself is watched, and the edit for keys sent to it alone.
    ComboBox2->installEventFilter(this);
    ComboBox2->lineEdit()->installEventFilter(this);
    // The list's own handling of Enter is passed by: this filter comes after it and acts first.
    ComboBox2->view()->installEventFilter(this);
    connect(GoBn, &QPushButton::clicked, this, [this] { GoBnClick(); });
    setTabOrder(ComboBox2, GoBn);
    placeControls();
}

// The button only as wide as its caption: the pane is narrow and the box needs the room. The
// height follows the taller of the two in the style and fonts in use.
void TTreeBoxForm::placeControls()
{
    const int goWidth = GoBn->fontMetrics().horizontalAdvance(GoBn->text()) + 4 * cMargin;
    const int height = qMax(GoBn->sizeHint().height(), ComboBox2->sizeHint().height());
    GoBn->setGeometry(cMargin, cMargin, goWidth, height);
    ComboBox2->move(goWidth + 2 * cMargin, cMargin);
    ComboBox2->resize(ComboBox2->width(), height);
    setFixedHeight(height + 2 * cMargin);
    updateGeometry();
}

QSize TTreeBoxForm::minimumSizeHint() const
{
    return {ComboBox2->x() + ComboBox2->minimumSizeHint().width() +
                fontMetrics().horizontalAdvance('w'),
            height()};
}

QSize TTreeBoxForm::sizeHint() const
{
    return minimumSizeHint();
}

void TTreeBoxForm::SetBoxFont(const QFont& font)
{
    ComboBox2->setFont(font);
    placeControls();
    FitPopup();
    update();
}

void TTreeBoxForm::ShowFromStart()
{
    ComboBox2->lineEdit()->home(false);
}

QStringList TTreeBoxForm::PopupNames() const
{
    TLongestNames longest;
    for (int i = 0; i < ComboBox2->count(); ++i)
        longest.Offer(ComboBox2->itemText(i));
    return longest.Names();
}

void TTreeBoxForm::FitPopup()
{
    QAbstractItemView* view = ComboBox2->view();
    const QFontMetrics metrics(view->font());
    int widestAdvance = 0;
    for (const QString& name : PopupNames())
        widestAdvance = qMax(widestAdvance, metrics.horizontalAdvance(name));
    if (widestAdvance == 0 || ComboBox2->count() == 0) {
        view->setMinimumWidth(0);
        return;
    }
    // The list draws its items in the style's way (menu items in some): the room the style
    // leaves around a name is read off the first item.
    const QModelIndex first = ComboBox2->model()->index(0, ComboBox2->modelColumn());
    const int room =
        view->sizeHintForIndex(first).width() - metrics.horizontalAdvance(ComboBox2->itemText(0));
    const int width = widestAdvance + room + 2 * view->frameWidth() +
                      view->verticalScrollBar()->sizeHint().width();
    const QScreen* screen = this->screen();
    view->setMinimumWidth(screen ? qMin(width, screen->availableGeometry().width()) : width);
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
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == ComboBox2 || watched == ComboBox2->lineEdit())
        return boxKey(key);
    if (watched == ComboBox2->view())
        return listKey(key);
    return QWidget::eventFilter(watched, event);
}

bool TTreeBoxForm::boxKey(int key)
{
    QLineEdit* edit = ComboBox2->lineEdit();
    if (isEnter(key)) {
        GoBnClick();
        return true;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && edit->hasSelectedText()) {
        edit->setText(edit->text().left(edit->selectionStart()));
        edit->end(false);
    }
    return false;
}

// Enter on a name in the drop-down list takes that name and acts on it at once.
bool TTreeBoxForm::listKey(int key)
{
    const QModelIndex current = ComboBox2->view()->currentIndex();
    if (!isEnter(key) || !current.isValid())
        return false;
    ComboBox2->hidePopup();
    ComboBox2->setCurrentIndex(current.row());
    GoBnClick();
    return true;
}
