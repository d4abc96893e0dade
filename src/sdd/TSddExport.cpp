/*
 * Builds the SDD document in memory and, through Write, hands it to TSddDocumentFiles so that the
 * pictures and the document are put in place together. document runs the writers in the order
 * their elements appear in the dataset: taxon names, hierarchy, characters, descriptions, areas,
 * then media objects. The media writer gathers its pictures before any XML is written, so the
 * writers given it can refer to picture ids. Write needs a fixed order of calls: Begin, then
 * document with the files, then Commit with its bytes. Document passes no files, so it reads no
 * picture tables and writes no picture references.
 */
#include "TSddExport.h"

#include "TSddAreaWriter.h"
#include "TSddCharacterWriter.h"
#include "TSddDescriptionWriter.h"
#include "TSddDocumentFiles.h"
#include "TSddMediaWriter.h"
#include "TSddTaxaWriter.h"
#include "TSddXml.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"

#include <QBuffer>
#include <QDateTime>
#include <QXmlStreamWriter>
#include <exception>

namespace {
const QString cNamespace = QStringLiteral("http://rs.tdwg.org/UBIF/2006/");
const QString cSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString cSchemaLocation =
    QStringLiteral("http://rs.tdwg.org/UBIF/2006/ http://rs.tdwg.org/UBIF/2006/Schema/1.1/SDD.xsd");

// Opens the root element, declaring the namespaces on it, and writes who made the document.
void writeHeader(QXmlStreamWriter& xml)
{
    xml.writeDefaultNamespace(cNamespace);
    xml.writeNamespace(cSchemaInstance, QStringLiteral("xsi"));
    xml.writeStartElement(cNamespace, QStringLiteral("Datasets"));
    xml.writeAttribute(cSchemaInstance, QStringLiteral("schemaLocation"), cSchemaLocation);
    xml.writeStartElement(QStringLiteral("TechnicalMetadata"));
    xml.writeAttribute(QStringLiteral("created"),
                       QDateTime::currentDateTimeUtc().toString(Qt::ISODate).chopped(1));
    xml.writeEmptyElement(QStringLiteral("Generator"));
    xml.writeAttribute(QStringLiteral("name"), cVellora);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral(VELLORA_VERSION));
    xml.writeEndElement();
}
} // namespace

TSddExport::TSddExport(TDefnServer& defnServer) : FDefnServer(defnServer) {}

QByteArray TSddExport::Document()
{
    // With null files the media writer returns before reading any table, so the document has no
    // MediaObjects element and no picture references.
    return document(nullptr);
}

QByteArray TSddExport::document(TSddDocumentFiles* files)
{
    TServer& server = *FDefnServer.GetServer();
    const TSpeciesList& species = *server.SpeciesLists()->FSelectList;
    // Every picture file is written here, through files, before any XML exists, so a missing image
    // table stops the export early.
    TSddMediaWriter media(files);
    media.Collect(server.Session(), species);
    media.CollectStates(server.Session(), TSddCharacterWriter::CategoricalFeatures());
    TSddTaxaWriter taxa(server, species);

    QByteArray bytes;
    // The XML goes into bytes through a buffer, and the document is returned only once it is
    // complete; nothing reaches disk here.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    writeHeader(xml);
    xml.writeStartElement(QStringLiteral("Dataset"));
    // Written as a plain attribute name, so xml:lang needs no namespace declaration of its own.
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("en-au"));
    TSddXml::Representation(xml, QStringLiteral("Vellora key to Australian mammal hair"),
                            QStringLiteral("The species of the key with the hair characteristics "
                                           "it matches a sample against."));
    taxa.WriteNames(xml);
    taxa.WriteHierarchy(xml);
    TSddCharacterWriter(server.Session(), media).Write(xml);
    TSddDescriptionWriter(species, media).Write(xml, FProgress);
    TSddAreaWriter::Write(xml);
    // Media objects come last, after every element that refers to them.
    media.Write(xml);
    // Closes Dataset, then the Datasets root that writeHeader opened.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool TSddExport::Write(const QString& fileName, QString& errorMessage)
{
    // Reset first, so that a failed Write reports no pictures.
    FPictures = 0;
    try {
        TSddDocumentFiles files(fileName);
        files.Begin();
        // document must run after Begin, because each AddPicture writes into the set Begin starts;
        // Commit gets the finished bytes.
        files.Commit(document(&files));
        FPictures = files.Pictures();
        return true;
    } catch (const std::exception& error) {
        errorMessage = QString::fromUtf8(error.what());
        return false;
    }
}
