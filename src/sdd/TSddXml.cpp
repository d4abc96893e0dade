/*
 * Writes two recurring element shapes: a Representation block and an empty element that refers to
 * another by id.
 */
#include "TSddXml.h"

#include <QXmlStreamWriter>

void TSddXml::Representation(QXmlStreamWriter& xml, const QString& label, const QString& detail,
                             const QString& token, const QList<QString>& media)
{
    xml.writeStartElement(QStringLiteral("Representation"));
    // The first Label is always written, even when label is empty; the token follows it as a
    // second Label with role "Token".
    xml.writeTextElement(QStringLiteral("Label"), label);
    if (!token.isEmpty()) {
        xml.writeStartElement(QStringLiteral("Label"));
        xml.writeAttribute(QStringLiteral("role"), QStringLiteral("Token"));
        xml.writeCharacters(token);
        xml.writeEndElement();
    }
    if (!detail.isEmpty())
        xml.writeTextElement(QStringLiteral("Detail"), detail);
    // Picture references come after the Detail, one MediaObject element for each id.
    for (const QString& id : media)
        Ref(xml, QStringLiteral("MediaObject"), id);
    xml.writeEndElement();
}

void TSddXml::Ref(QXmlStreamWriter& xml, const QString& element, const QString& id)
{
    xml.writeEmptyElement(element);
    // The attribute attaches to the empty element just opened.
    xml.writeAttribute(QStringLiteral("ref"), id);
}
