// qrv_game_server: the test game server as a program, for trying online play on one machine.
//   qrv_game_server [--port N] [--port-file PATH] [--account ALIAS:PASSWORD]... [--game A:B:SCENARIO]...
//                   [--login-delay MS]
// It listens on 127.0.0.1 only (port 0 picks a free one, written to the port file), keeps its
// world in memory and runs until it is interrupted (SIGINT or SIGTERM).
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/test_servers/test_game_server.h"

namespace {

bool SplitAt(const std::string& text, std::string* head, std::string* tail) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    *head = text.substr(0, colon);
    *tail = text.substr(colon + 1);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qrv_game_server [--port N] [--port-file PATH] [--account ALIAS:PASSWORD]... "
                 "[--game ALIAS1:ALIAS2:SCENARIO]... [--login-delay MS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The stop signals are taken by sigwait below; the server's threads inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    XTestGameServer server;
    int port = 6006;
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        std::string a, b, c;
        if (arg == "--port") {
            port = std::atoi(value.c_str());
            if (port < 0 || port > 65535) return Usage();
        } else if (arg == "--login-delay") {
            // The first log-in's reply waits that long: a walk through the window sees the client wait.
            const int delay = std::atoi(value.c_str());
            if (delay < 0) return Usage();
            server.AddFault({kFaultLogin, XFaultKind::Delay, delay});
        } else if (arg == "--port-file") {
            portFile = value;
        } else if (arg == "--account" && SplitAt(value, &a, &b)) {
            server.World().AddAccount(a, b);
        } else if (arg == "--game" && SplitAt(value, &a, &b) && SplitAt(std::string(b), &b, &c)) {
            server.World().AddGame(a, b, c, 0);
        } else {
            return Usage();
        }
    }
    if (!server.Start(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "qrv_game_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("qrv_game_server listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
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
