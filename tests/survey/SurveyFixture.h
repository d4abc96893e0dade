#pragma once

#include "survey/THairRecord.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveySample.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A survey file in a temporary folder, and the samples and hairs the tests put in it.
class SurveyFixture : public ::testing::Test
{
public:
    // The species the tests conclude hairs to be, by id 1 to 4.
    static TSurveyTaxon Taxon(int id);
    // Text no export may change: quotes, commas, line breaks, markup, RTF control words and a
    // right-to-left mark.
    static QString Hostile();

    static TSurveySample Sample(const QString& label);
    // A hair of the sample concluded to be the species with these ids: none is "not
    // identified", one is that species, more are "one of" them.
    static THairRecord Hair(qint64 sample, const QList<int>& species);

protected:
    QString Path() const { return FTemp.filePath(QStringLiteral("study.vsurvey")); }
    QString Folder() const { return FTemp.path(); }
    std::unique_ptr<TSurveyFile> Create();
    std::unique_ptr<TSurveyFile> Open() { return TSurveyFile::Open(Path()); }

    // Every row of every table of the survey at Path(), opened as the program opens it, in one
    // text, but for the times of edits; "refused: ..." when it cannot be opened.
    QString Contents() const;
    // Keeps a copy of the survey file, and puts it back in place of the survey, its journal and
    // its lock.
    void Keep(const QString& copy) const;
    void Restore(const QString& copy) const;

    QTemporaryDir FTemp;
};
