/*
 * Drives TRecordHairDialog and TSurveyDialog by keystrokes only, then reads what the dialog built
 * once exec has returned. ModalScript runs a callback when a modal dialog appears. The callback
 * sends keys to the focused widget, or else to the active window. The cases cover accepting the
 * offered set, unchecking some of its species, a single species, and not identified with a reason
 * typed. They also cover a not-identified conclusion without a reason, which leaves the dialog
 * open, and a new survey's name, kind and examiners.
 */
#include "ModalScript.h"
#include "SurveyFixture.h"
#include "surveyui/TRecordHairDialog.h"
#include "surveyui/TSurveyDialog.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

// The dialogs of surveys used by keys alone.
namespace {
// Ids run from 1 to count, so taxa(4) offers species 1 to 4 and taxa(0) offers none.
QList<TSurveyTaxon> taxa(int count)
{
    QList<TSurveyTaxon> list;
    for (int id = 1; id <= count; ++id)
        list << SurveyFixture::Taxon(id);
    return list;
}

// Where the user's keys go: the widget with the focus, else the active window.
QWidget* keyTarget()
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

void type(const QString& text)
{
    // A missing target is reported as a test failure and the keys are dropped, so the test does
    // not dereference null.
    if (QWidget* target = keyTarget())
        QTest::keyClicks(target, text);
    else
        ADD_FAILURE() << "no window takes the keys \"" << text.toStdString() << "\"";
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* target = keyTarget())
        QTest::keyClick(target, k, modifiers);
    else
        ADD_FAILURE() << "no window takes the key " << k;
}

// Shows the dialog, runs the keys once it is active, and gives what exec answered.
int runByKeys(QDialog& dialog, const std::function<void()>& keys)
{
    // Rejecting what the keys left open makes exec return; a broken key path then shows as
    // Rejected at the ASSERT instead of a test that never ends.
    ModalScript script([&](QDialog*) {
        keys();
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}
} // namespace

TEST(SurveyDialogsTest, AConclusionIsGivenByKeysAlone)
{
    struct Case
    {
        const char* what;
        int inPlay;
        std::function<void()> keys;
        THairConclusion::TKind kind;
        QList<int> species;
        const char* reason;
    };
    const Case cases[] = {
        // Four left: offered as the set, accepted as it is.
        {"the set offered",
         4,
         [] { key(Qt::Key_Return); },
         THairConclusion::ckOneOf,
         {1, 2, 3, 4},
         ""},
        // The first and third taken out of the set with the space bar leave two.
        {"two of the set",
         4,
         [] {
             // Space unchecks species 1, two Downs reach species 3, and Space unchecks it, which
             // leaves 2 and 4.
             key(Qt::Key_Space);
             key(Qt::Key_Down);
             key(Qt::Key_Down);
             key(Qt::Key_Space);
             key(Qt::Key_Return);
         },
         THairConclusion::ckOneOf,
         {2, 4},
         ""},
        {"one of one", 1, [] { key(Qt::Key_Return); }, THairConclusion::ckOne, {1}, ""},
        {"not identified, with the reason",
         3,
         [] {
             // A check box's key clicks it as the mouse would, a moment later.
             key(Qt::Key_N, Qt::AltModifier);
             QTest::qWait(300);
             // The reason is typed wherever Alt+W leaves the focus, and Return then accepts.
             key(Qt::Key_W, Qt::AltModifier);
             type(QStringLiteral("tip only"));
             key(Qt::Key_Return);
         },
         THairConclusion::ckNotIdentified,
         {},
         "tip only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordHairDialog dialog(QStringLiteral("S1"), taxa(c.inPlay), QStringLiteral("A. E."),
                                 nullptr);
        ASSERT_EQ(runByKeys(dialog, c.keys), QDialog::Accepted);
        const THairConclusion& made = dialog.Conclusion();
        EXPECT_EQ(made.FKind, c.kind);
        QList<int> ids;
        for (const TSurveyTaxon& taxon : made.FSpecies)
            ids << taxon.FId;
        EXPECT_EQ(ids, c.species);
        EXPECT_EQ(made.FReason.toStdString(), c.reason);
        // The examiner given to the constructor is carried into every conclusion, whatever its
        // kind.
        EXPECT_EQ(made.FExaminer.toStdString(), "A. E.");
    }
}

TEST(SurveyDialogsTest, AConclusionThatCannotStandKeepsTheDialogOpen)
{
    // Not identified without a reason: the message is answered, the dialog stays.
    TRecordHairDialog dialog(QStringLiteral("S1"), taxa(2), QString(), nullptr);
    QStringList seen;
    // The script runs for each modal dialog in turn: first the hair dialog, then the message that
    // refuses the conclusion.
    ModalScript script([&](QDialog* shown) {
        seen << shown->metaObject()->className();
        // The message is accepted at once, so that control returns to the hair dialog underneath.
        if (shown != &dialog) {
            shown->accept();
            return;
        }
        key(Qt::Key_N, Qt::AltModifier);
        QTest::qWait(300);
        key(Qt::Key_Return);
        // If Return had accepted, the dialog would be hidden by now; rejecting it afterwards lets
        // exec return.
        QTimer::singleShot(300, &dialog, [&] {
            EXPECT_TRUE(dialog.isVisible());
            dialog.reject();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // Exactly two dialogs: the hair dialog and one message, so the refusal is shown once.
    EXPECT_EQ(seen.size(), 2) << seen.join(QLatin1Char(' ')).toStdString();
}

TEST(SurveyDialogsTest, ANewSurveysDetailsAreTypedByKeysAlone)
{
    TSurveyDialog dialog(nullptr);
    ASSERT_EQ(runByKeys(dialog,
                        [] {
                            type(QStringLiteral("Quoll diet"));
                            // Alt+K and two Downs pick the kind expected as skForensicCase below.
                            key(Qt::Key_K, Qt::AltModifier);
                            key(Qt::Key_Down);
                            key(Qt::Key_Down);
                            key(Qt::Key_E, Qt::AltModifier);
                            type(QStringLiteral("A. Examiner"));
                            // Return after the first examiner does not close the dialog, because
                            // the second name typed after it is also kept.
                            key(Qt::Key_Return);
                            type(QStringLiteral("B. Reviewer"));
                            // Tab takes the focus out of the examiner entry, so the Return that
                            // follows accepts the dialog.
                            key(Qt::Key_Tab);
                            key(Qt::Key_Return);
                        }),
              QDialog::Accepted);
    const TSurveyInfo info = dialog.Info();
    EXPECT_EQ(info.FName.toStdString(), "Quoll diet");
    EXPECT_EQ(info.FKind, TSurveyInfo::skForensicCase);
    EXPECT_EQ(info.FExaminers,
              (QStringList{QStringLiteral("A. Examiner"), QStringLiteral("B. Reviewer")}));
}
