#include "BenchData.h"

#include "TSampleSources.h"
#include "TSyntheticData.h"

#include <QDir>
#include <QFile>

QString WriteBenchData(const QString& dir, int count)
{
    const QString data = dir + "/Data";
    const QString user = dir + "/User";
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"})
        QDir().mkpath(user + '/' + sub);
    QDir().mkpath(data + "/Learn");
    QDir().mkpath(data + "/HairData");
    QFile start(data + "/Learn/Vellora.htm");
    start.open(QIODevice::WriteOnly);
    start.write("<html><body></body></html>");
    TSampleSources sources;
    sources.Load(QStringLiteral(VELLORA_SOURCE_DIR "/data"));
    TSyntheticData(sources).Write(data, count, 1);
    return data;
}
