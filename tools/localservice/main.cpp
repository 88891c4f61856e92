#include "tools/localservice/core/LocalService.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    palvine::localservice::LocalService service;
    service.listen();
    return QCoreApplication::exec();
}
