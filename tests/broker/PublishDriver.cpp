// A program that publishes the lines it reads, one at a time, and says "ok" once a
// line is handed over: the test kills it with SIGKILL wherever it likes.
// Arguments: the outbox folder and the broker's address.
#include "broker/BrokerPublication.h"
#include "broker/BrokerTestSupport.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    auto publication = CreateBrokerPublication(
        BrokerPublicationSetup{.address = QString::fromLocal8Bit(argv[2]),
                               .caFile = {},
                               .outboxFolder = QString::fromLocal8Bit(argv[1]),
                               .lineMessage = &NumberedLineMessage,
                               .secrets = std::make_shared<FakeSecretStore>(),
                               .statusChanged = {}});
    std::string line;
    while (std::getline(std::cin, line)) {
        publication->publishLine(QString::fromStdString(line));
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
    }
    ::pause(); // the publication goes on sending until the test kills the program
    return 0;
}
