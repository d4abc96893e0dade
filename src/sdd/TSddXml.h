#pragma once

#include <QList>
#include <QString>

class QXmlStreamWriter;

// The small element patterns that recur throughout an SDD document.
class TSddXml
{
public:
    // <Representation> with a label, an optional detail, an optional code (a "Token" label) and
    // references to pictures.
    static void Representation(QXmlStreamWriter& xml, const QString& label,
                               const QString& detail = {}, const QString& token = {},
                               const QList<QString>& media = {});
    // <element ref="id"/>
    static void Ref(QXmlStreamWriter& xml, const QString& element, const QString& id);
};
