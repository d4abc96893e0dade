#pragma once

#include <QString>

class QXmlStreamWriter;

// The small element patterns that recur throughout an SDD document.
class TSddXml
{
public:
    // <Representation> with a label, an optional detail and an optional code (a "Token" label).
    static void Representation(QXmlStreamWriter& xml, const QString& label,
                               const QString& detail = {}, const QString& token = {});
    // <element ref="id"/>
    static void Ref(QXmlStreamWriter& xml, const QString& element, const QString& id);
};
