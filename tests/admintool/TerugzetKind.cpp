// Restores a backup with the engine in this process, as the administration tool does, and
// writes every output line to standard output. The restore tests run it as a child process
// and kill it half-way: at the first output line that holds the given mark it writes "STOP"
// and waits to be killed. Arguments: the backup file, the target file, the mark.
#include "core/beheer/AdminTool.h"
#include "fb/ServiceManager.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        return 2;
    }
    const QString merk = QString::fromLocal8Bit(argv[3]);
    TTerugzetOpdracht opdracht;
    opdracht.Backup = QString::fromLocal8Bit(argv[1]);
    opdracht.Doel = QString::fromLocal8Bit(argv[2]);
    opdracht.Opties = fb::RestoreOption::CreateNewDB;
    opdracht.Login = fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()};
    try {
        fb::ServiceManager service;
        service.attach(opdracht.Login);
        ZetTerug(service, opdracht, [&](const QString& regel) {
            std::printf("%s\n", regel.toUtf8().constData());
            if (regel.contains(merk)) {
                std::printf("STOP\n");
                std::fflush(stdout);
                for (;;) {
                    std::this_thread::sleep_for(std::chrono::hours(1));
                }
            }
            std::fflush(stdout);
        });
    } catch (const std::exception& e) {
        std::printf("FOUT %s\n", e.what());
        return 1;
    }
    std::printf("KLAAR\n");
    return 0;
}
