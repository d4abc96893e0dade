#include "BenchData.h"

#include "TSampleSources.h"
#include "TSyntheticData.h"

#include <QDir>

QString WriteBenchData(const QString& dir, int count)
{
    const QString data = dir + "/Data";
    const QString user = dir + "/User";
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"})
        QDir().mkpath(user + '/' + sub);
    QDir().mkpath(data + "/Learn");
    TSampleSources sources;
    sources.Load(QStringLiteral(VELLORA_SOURCE_DIR "/data"));
    TSyntheticData(sources).Write(data, count, 1);
    return data;
}
