// Each input is a rich-text document. Besides crashes, hangs and sanitizer reports, the run
// stops when a document read, written and read again is not the same document.

#include "FuzzSupport.h"
#include "platform/TRtfDocumentWriter.h"
#include "platform/TRtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <memory>

namespace {

// Long bulleted lists, in the program's own form and in a word processor's, one after the other.
QByteArray LongLists()
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int n = 0; n < 1500; ++n)
        rtf += "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'b7}}"
               "\\fi-360\\li360 {\\b guard} hair\\par\n";
    rtf += "\\pard between\\par\n";
    for (int n = 0; n < 1500; ++n)
        rtf += "{\\listtext\\'b7\\tab}\\pard\\ls1\\ilvl0\\fi-360\\li720 under {\\i fur}\\par\n";
    return rtf + "}";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Documents lay out text with the fonts of a display; the script runs them offscreen.
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    FuzzWriteSeeds({"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 "
                    "Greek;}}{\\colortbl;\\red0\\green0\\blue128;}\\pard\\qc\\f0\\fs24\\b Heading"
                    "\\b0\\par\\pard\\cf1\\i text\\i0 \\u916?\\f1\\'e1\\line x\\tab y\\par}",
                    "{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\ls1 bullet\\par\\pard\\qj\\ul u"
                    "\\ulnone{\\*\\unknown skip}{\\field{\\*\\fldinst x}{\\fldrslt shown}}}",
                    "{\\rtf1 a{\\pict\\pngblip\\picwgoal150\\pichgoal150 89504e470d0a1a0a0000000d"
                    "494844520000000100000001080200000090775"
                    "3de0000000c4944415408d763f8cfc000"
                    "000301010018dd8db00000000049454e44ae426082}b\\uc2\\u20013\\'d6\\'d0}",
                    LongLists()},
                   QStringLiteral(".rtf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    TRtfReader::Read(input, first);
    const QByteArray written = TRtfDocumentWriter::Write(first);
    QTextDocument second;
    TRtfReader::Read(written, second);
    if (second.toPlainText() != first.toPlainText())
        FuzzStop("a document written and read again has other text");
    if (TRtfDocumentWriter::Write(second) != written)
        FuzzStop("a document written and read again is written differently");
    return 0;
}
