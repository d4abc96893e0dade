#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

// What a page of HTML refers to and offers, as Qt's own HTML reader (the one the viewers use)
// sees it.
struct TPictureRef
{
    QString name;
    QSize declared; // width and height written in the page; empty when not given
};

struct TDocumentLinks
{
    QStringList hrefs;
    QStringList anchors;
    QVector<TPictureRef> pictures;
    QString title;
};

TDocumentLinks ReadDocumentLinks(const QString& file);
QString ReadText(const QString& file);

// The local file and fragment a link of a page points at; an empty file for links that leave
// the local files (web or mail addresses).
struct TLinkTarget
{
    QString file;
    QString fragment;
};
TLinkTarget ResolveLink(const QString& fromFile, const QString& href);
