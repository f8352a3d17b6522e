// qrv_chat_server: the test chat server as a program, for trying the chat on one machine.
//   qrv_chat_server [--port N] [--port-file PATH] [--account NICK:PASSWORD]... [--accounts FILE]
//                   [--channel NAME]...
// --accounts reads NICK:PASSWORD lines from a file only its owner may read (0600), off the command line.
// It listens on 127.0.0.1 only (port 0 picks a free one, written to the port file), keeps its
// world in memory and runs until it is interrupted (SIGINT or SIGTERM).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/test_servers/account_file.h"
#include "tools/test_servers/test_chat_server.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: qrv_chat_server [--port N] [--port-file PATH] [--account NICK:PASSWORD]... [--accounts FILE] "
                 "[--channel NAME]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    XTestChatServer server;
    int port = 6544;
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--port") {
            port = std::atoi(value.c_str());
            if (port < 0 || port > 65535) return Usage();
        } else if (arg == "--port-file") {
            portFile = value;
        } else if (arg == "--account" && value.find(':') != std::string::npos) {
            const size_t colon = value.find(':');
            server.AddAccount(value.substr(0, colon), value.substr(colon + 1));
        } else if (arg == "--accounts") {
            XAccountList accounts;
            std::string error;
            if (!ReadAccountFile(value, &accounts, &error)) {
                std::fprintf(stderr, "qrv_chat_server: %s\n", error.c_str());
                return 1;
            }
            for (const auto& [name, password] : accounts) server.AddAccount(name, password);
        } else if (arg == "--channel") {
            server.AddChannel(value);
        } else {
            return Usage();
        }
    }
    if (!server.Start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "qrv_chat_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("qrv_chat_server listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    if (!portFile.empty()) {
        std::ofstream out(portFile + ".tmp");
        out << server.Port() << "\n";
        out.close();
        std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
