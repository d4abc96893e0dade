#pragma once

#include "../data/ServerFixture.h"

#include "twainsrc/TImageRec.h"
#include "twainsrc/TTwainDefnServer.h"

#include <QImage>
#include <memory>
#include <ostream>

// Lets the checks print texts they compare.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A started data service with an empty "Twain" table and a store over it.
class TwainFixture : public ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString TwainFile() const { return Dir(cUserDataDb) + QStringLiteral("/Twain.dat"); }
    // A small picture whose colour tells which image it is.
    static QImage Picture(int w, int h, int shade = 100);
    static TwainImageLists::TImageRec Rec(int sample, const QStringList& notes = {},
                                          const QImage& image = Picture(8, 6));
    // Keeps an image through the store; fails the test when refused.
    void Keep(int sample, TDiagFeature df, const QStringList& notes = {});
    // Writes records straight into the table (one transaction), for large fixtures.
    void AddImages(const QList<int>& ids);
    // What the table holds, in key order.
    struct TStored
    {
        int id;
        QString memo;
        QByteArray image;
        QString measures;
        QString capDate;
    };
    QList<TStored> Stored() const;
    QList<int> Ids() const;
    static int Id(int sample, int number, TDiagFeature df)
    {
        return TTwainDefnServer::PackBatchNo(sample, number, df);
    }

    std::unique_ptr<TTwainDefnServer> FStore;
};
