// qrv_game_server: the test game server as a program, for trying online play on one machine.
//   qrv_game_server [--port N] [--port-file PATH] [--account ALIAS:PASSWORD]... [--accounts FILE]
//                   [--game A:B:SCENARIO[:CLOCK]]... [--draw-offer GAME:ALIAS]... [--login-delay MS]
//                   [--map PATH] [--drop-reply REQUEST:BYTES[:NTH]]... [--world FILE]
// --accounts reads ALIAS:PASSWORD lines from a file only its owner may read (0600), so that the
// passwords are not on the command line for every local user to see. Games are numbered from 1 in
// the order given; one with CLOCK (seconds) is a chess-clock game
// whose clocks hold that many seconds, side 1's running from the game's first delivery to its
// player. --draw-offer
// seeds a draw offer of ALIAS in game GAME, as if that player had offered it.
// A new game gets the country table of the map file given (as a real server deals it out for the
// scenario's map); without one, a token block that no game screen can open. --drop-reply closes
// the connection after that many bytes of the reply to the next request of that id, or to its
// NTH one counted from the start (once per option): a server that drops in the middle of a reply.
// It listens on 127.0.0.1 only (port 0 picks a free one, written to the port file) and runs until
// it is interrupted (SIGINT or SIGTERM). Its world lives in memory, or with --world in FILE: a
// world the file holds replaces what the other options made, and every change is written back, so
// that a server killed and started again on the same file (and port) goes on where it stopped.
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "model/countries/country_list.h"
#include "model/maps/map_file.h"
#include "net/files/stream_bytes.h"
#include "tools/test_servers/account_file.h"
#include "tools/test_servers/test_game_server.h"

namespace {

bool SplitAt(const std::string& text, std::string* head, std::string* tail) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    *head = text.substr(0, colon);
    *tail = text.substr(colon + 1);
    return true;
}

// The serial country table of a map file, read through the game's own map reader.
bool MapCountryList(const std::string& path, std::vector<uint8_t>* out) {
    const size_t slash = path.find_last_of('/');
    SetMapsFolder(slash == std::string::npos ? "./" : path.substr(0, slash + 1));
    XCountryList countries;
    if (!countries.LoadFromMap(slash == std::string::npos ? path : path.substr(slash + 1))) return false;
    XMemoryStream stream;
    return countries.Write(stream) && StreamBytes(stream, *out);
}

// The accounts of a file (one "name:password" a line, mode 0600), kept off the command line.
bool AddAccountsOf(const std::string& path, XTestGameServer& server) {
    XAccountList accounts;
    std::string error;
    if (!ReadAccountFile(path, &accounts, &error)) {
        std::fprintf(stderr, "qrv_game_server: %s\n", error.c_str());
        return false;
    }
    for (const auto& [name, password] : accounts) server.World().AddAccount(name, password);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qrv_game_server [--port N] [--port-file PATH] [--account ALIAS:PASSWORD]... [--accounts FILE] "
                 "[--game ALIAS1:ALIAS2:SCENARIO[:CLOCK]]... [--draw-offer GAME:ALIAS]... [--login-delay MS] "
                 "[--map PATH] [--drop-reply REQUEST:BYTES[:NTH]]... [--world FILE]\n");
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
    std::string worldFile;
    // Games are made once the map is known, whatever the order of the options, and the draw
    // offers once their games exist.
    std::vector<std::string> games;
    std::vector<std::pair<int32_t, std::string>> drawOffers;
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
        } else if (arg == "--world") {
            worldFile = value;
        } else if (arg == "--account" && SplitAt(value, &a, &b)) {
            server.World().AddAccount(a, b);
        } else if (arg == "--accounts") {
            if (!AddAccountsOf(value, server)) return 1;
        } else if (arg == "--game" && SplitAt(value, &a, &b) && SplitAt(std::string(b), &b, &c)) {
            games.push_back(value);
        } else if (arg == "--draw-offer" && SplitAt(value, &a, &b)) {
            const int game = std::atoi(a.c_str());
            if (game <= 0 || b.empty()) return Usage();
            drawOffers.emplace_back(game, b);
        } else if (arg == "--drop-reply" && SplitAt(value, &a, &b)) {
            const int request = std::atoi(a.c_str());
            int nth = 1;
            if (SplitAt(std::string(b), &b, &c)) nth = std::atoi(c.c_str());
            const int bytes = std::atoi(b.c_str());
            if (request <= 0 || bytes < 0 || nth < 1) return Usage();
            server.AddFault({request, XFaultKind::CloseAfterBytes, bytes, nth - 1});
        } else if (arg == "--map") {
            std::vector<uint8_t> list;
            if (!MapCountryList(value, &list)) {
                std::fprintf(stderr, "qrv_game_server: no country table in the map %s\n", value.c_str());
                return 1;
            }
            server.World().SetCountryList(std::move(list));
        } else {
            return Usage();
        }
    }
    for (const std::string& game : games) {
        std::string a, b, c, clock;
        SplitAt(game, &a, &b);
        SplitAt(std::string(b), &b, &c);
        if (!SplitAt(std::string(c), &c, &clock)) {
            server.World().AddGame(a, b, c, 0);
            continue;
        }
        const int seconds = std::atoi(clock.c_str());
        if (seconds <= 0) return Usage();
        server.World().AddChessClockGame(a, b, c, seconds);
    }
    for (const auto& [game, alias] : drawOffers) {
        if (!server.World().AddDrawOffer(game, alias)) {
            std::fprintf(stderr, "qrv_game_server: %s plays no game %d\n", alias.c_str(), game);
            return 1;
        }
    }
    if (!worldFile.empty() && !server.World().KeepInFile(worldFile)) {
        std::fprintf(stderr, "qrv_game_server: the world file %s cannot be read or written\n", worldFile.c_str());
        return 1;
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
