// vellora_sampledata: builds the sample reference data of the distribution tree from the
// readable sources in data/, or a large synthetic data set for benchmarks.
//
//   vellora_sampledata <data folder> <Data folder> [<package.vpk>]
//       writes Hierarchy, HairDefn and HairData into the Data folder and, when asked, the
//       sample import package
//   vellora_sampledata --synthetic <count> [--seed <n>] <data folder> <Data folder>
//       writes Hierarchy and HairDefn with <count> made-up species (1 to 65,535)

#include "TSampleDatabase.h"
#include "TSampleSources.h"
#include "TSampleTables.h"
#include "TSyntheticData.h"
#include "core/EVelloraError.h"
#include "maps/TGeoOutline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void Interrupt(int)
{
    gInterrupted = 1;
}

// Tells which table is being written and, after Ctrl+C or a stop by the build, ends the tool
// before anything reaches the Data folder; the staging folder goes with the error.
void Progress(const QString& table)
{
    if (gInterrupted)
        throw EVelloraError(QStringLiteral("interrupted; the Data folder is left as it was"));
    std::printf("vellora_sampledata: %s\n", qPrintable(table));
    std::fflush(stdout);
}

int Usage()
{
    std::fprintf(
        stderr,
        "usage: vellora_sampledata <data folder> <Data folder> [<package.vpk>]\n"
        "       vellora_sampledata --synthetic <count> [--seed <n>] <data folder> <Data folder>\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == QLatin1String("--synthetic")) {
            bool ok = false;
            const int count = args.value(1).toInt(&ok);
            args = args.mid(2);
            uint64_t seed = 1;
            if (args.value(0) == QLatin1String("--seed")) {
                seed = args.value(1).toULongLong();
                args = args.mid(2);
            }
            if (!ok || args.size() != 2)
                return Usage();
            TSampleSources sources;
            sources.Load(args.at(0));
            TSyntheticData(sources).Write(args.at(1), count, seed);
            return 0;
        }
        if (args.size() != 2 && args.size() != 3)
            return Usage();
        TSampleSources sources;
        sources.Load(args.at(0));
        TGeoOutline outline;
        outline.Load(QDir(args.at(0)).filePath(QStringLiteral("maps/australia.txt")));
        TSampleTables tables(sources, outline);
        tables.SetProgress(Progress);
        std::signal(SIGINT, Interrupt);
        std::signal(SIGTERM, Interrupt);
        QTemporaryDir staging(TSampleDatabase::StagingBase() +
                              QStringLiteral("/vellora-sampledata-XXXXXX"));
        if (!staging.isValid())
            throw EVelloraError(QStringLiteral("cannot make a staging folder in ") +
                                TSampleDatabase::StagingBase());
        Progress(QStringLiteral("staging in ") + staging.path());
        tables.WriteReference(staging.path());
        if (args.size() == 3)
            tables.WritePackage(staging.filePath(QFileInfo(args.at(2)).fileName()),
                                staging.filePath(QStringLiteral("package")));
        Progress(QStringLiteral("installing into ") + args.at(1));
        for (const QString& database :
             {QStringLiteral("Hierarchy"), QStringLiteral("HairDefn"), QStringLiteral("HairData")})
            TSampleDatabase::Install(staging.filePath(database),
                                     QDir(args.at(1)).filePath(database));
        if (args.size() == 3) {
            const QString package = staging.filePath(QFileInfo(args.at(2)).fileName());
            QFile::remove(args.at(2));
            if (!QDir().mkpath(QFileInfo(args.at(2)).path()) || !QFile::copy(package, args.at(2)))
                throw EVelloraError(QStringLiteral("cannot write ") + args.at(2));
        }
    } catch (const EVelloraError& error) {
        std::fprintf(stderr, "vellora_sampledata: %s\n", error.what());
        return 1;
    }
    return 0;
}
