#pragma once

#include "core/TPostedCall.h"
#include "core/Vocabulary.h"

#include <QWidget>

#include <functional>

class QSplitter;
class QToolBar;
class THwScrollBox;
class TIniFiler;
class TTwainDefnServer;
class TTwainForm;
struct TStoredSettings;

// The content of a picture page that can show the user's recorded images: the page's own
// pictures in Scroll on the left and, beside them behind a splitter, the compare panel in
// TwainPanel, shown while the mode's Compare option is on. The mode names its own settings for
// that option and for the width of the compare side; the pictures are the mode's own.
class TTwainSplitForm : public QWidget
{
    Q_OBJECT
public:
    // Compare: 1 while the mode's Compare option is on; Width: the width of the compare side.
    struct TModeSettings
    {
        int TStoredSettings::*Compare;
        int TStoredSettings::*Width;
    };

    TTwainSplitForm(QWidget* parent, const QString& name, QSize minimum, TModeSettings settings);
    ~TTwainSplitForm() override;

    // The width of the compare side, kept while that side is open on this form's page.
    void WriteIniFiler();
    void ReadIniFiler();
    // The Compare option was toggled: the compare side opens or closes.
    void TwainBnClick();
    void Layout();
    // Hides or shows the pictures and the compare panel; the form itself stays visible.
    void Hide(bool hideit);

    TTwainForm* Twain() const { return FTwain; }
    TDiagFeature DiagFeature() const { return FDiagFeature; }

    QWidget* ScrollPanel = nullptr;
    THwScrollBox* Scroll = nullptr;
    QSplitter* TwainSplit = nullptr;
    QWidget* TwainPanel = nullptr;

protected:
    // Builds the compare panel of the feature in TwainPanel, then the pictures; when either
    // fails nothing of the panel is left and the error passes on.
    void CreateTwain(TIniFiler* iniFiler, QToolBar* twainTBar, TTwainDefnServer* twainDefnServer,
                     TDiagFeature df, const std::function<void()>& createPictures);
    bool PageActive() const;
    bool CompareOn() const;

    virtual void LayoutPictures() = 0;
    virtual void HidePictures(bool hideit) = 0;
    // The compare panel shows what is current now that its side opened.
    virtual void RefreshTwain() = 0;

    TIniFiler* FIniFiler = nullptr; // not owned
    TDiagFeature FDiagFeature = dfNone;

private:
    void ShowCompareSide();
    void TwainSplitMoved();

    TModeSettings FSettings;
    TTwainForm* FTwain = nullptr; // a child of TwainPanel
    // The pictures are laid out for a new width once the drag has been handled.
    TPostedCall FLayoutPost;
};
