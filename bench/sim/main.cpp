// gvb-sim: the terminals' stand-in. See Config.cpp's usage() and jugadas.conf.
#include "bench/sim/Config.h"
#include "bench/sim/Network.h"
#include "bench/sim/Sales.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace gvb::sim;

namespace {

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "gvb-sim: %s\n", message.c_str());
    return code;
}

// Fills the connection parameters from the client settings file and answers the reader's fault, or
// "" when it succeeds; the caller exits with code 2 on a fault.
std::string connectParams(const std::string& file, const std::string& database, gvb::db::ConnectParams& p) {
    ClientSettings s;
    if (std::string e = readClientSettings(file, s); !e.empty()) return e;
    p.host = s.host;
    p.port = s.port;
    p.socket = s.socket;
    p.user = s.user;
    p.password = s.password;
    p.caFile = s.ca;
    // TLS is turned on only when the settings give no socket, so only for connections over the
    // network.
    p.tls = s.socket.empty();
    // The database comes from the option first, then the settings file, then GVB_DB_NAME, and
    // "banca" when all three are empty or unset.
    p.database = !database.empty() ? database : !s.database.empty() ? s.database
                 : std::getenv("GVB_DB_NAME")                       ? std::getenv("GVB_DB_NAME")
                                                                    : "banca";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string help;
    // Exit codes: 2 for bad arguments, mix or settings before any run starts; 1 for a run that
    // fails; 0 otherwise.
    if (std::string e = parseOptions(std::vector<std::string>(argv + 1, argv + argc), o, &help); !e.empty()) return fail(e, 2);
    // With no mode, the help text parseOptions filled in is printed and the program stops with 0.
    if (o.mode == Mode::None) {
        std::fputs(help.c_str(), stdout);
        return 0;
    }
    // The built-in mix is used unless a mix file is named; a parse fault is reported with the
    // file's name in front.
    Mix mix = Mix::defaults();
    if (!o.mixFile.empty()) {
        std::ifstream in(o.mixFile);
        if (!in) return fail("cannot read the play mix " + o.mixFile, 2);
        std::stringstream text;
        text << in.rdbuf();
        if (std::string e = parseMix(text.str(), mix); !e.empty()) return fail(o.mixFile + ": " + e, 2);
    }
    // This check runs before any connection is made, so a wrong combination fails without touching
    // the server.
    if (o.askAvailability && o.mode != Mode::Live) return fail("--disponibilidad is for the live mode (it reads today's sales)", 2);
    gvb::db::ConnectParams params;
    if (std::string e = connectParams(o.cnf, o.database, params); !e.empty()) return fail(e, 2);

    // Builds the network through its own administrator link and counters, which never reach a
    // run's summary; only the size made is printed, as JSON.
    auto network = [&](const gvb::db::ConnectParams& p, const Options& opt) -> std::string {
        Counters counters;
        Link admin(p, counters);
        if (!admin.ensure()) return "cannot connect: " + admin.lastError().message;
        NetworkSize made;
        if (std::string e = generateNetwork(admin, opt, made); !e.empty()) return e;
        std::cout << made.json() << std::endl;
        return {};
    };
    // The summary's JSON is printed even when the run failed; the exit code is 1 for a fault or
    // for any error counted during the run, else 0.
    auto finish = [&](const std::string& error, const Summary& sum, const char* mode) {
        std::cout << sum.json(mode) << std::endl;
        if (!error.empty()) return fail(error, 1);
        return sum.counters.errors ? 1 : 0;
    };

    switch (o.mode) {
    case Mode::Network:
        if (std::string e = network(params, o); !e.empty()) return fail(e, 1);
        return 0;
    case Mode::Day: {
        Summary sum;
        const std::string e = runDays(params, o, mix, sum);
        return finish(e, sum, "dia");
    }
    case Mode::Live: {
        Summary sum;
        const std::string e = runLive(params, o, mix, sum);
        return finish(e, sum, "vivo");
    }
    case Mode::Pay: {
        Summary sum;
        const std::string e = runPay(params, o, mix, sum);
        return finish(e, sum, "pagar");
    }
    case Mode::Scale: {
        // The benchmarks' bank (see ScaleSize).
        const ScaleSize size = scaleSize(o);
        // The network is generated with the scale's sizes; every other option stays as given.
        Options net = o;
        net.subBanks = size.subBanks;
        net.depth = size.depth;
        net.agencies = size.agencies;
        net.lotteries = size.lotteries;
        if (std::string e = network(params, net); !e.empty()) return fail(e, 1);
        // Every day of it is written in bulk by the administrator: the terminals' account sells only
        // what is still open on the server's clock.
        Summary sum;
        Link probe(params, sum.counters);
        bool ok = false;
        // ok stays false when the probe cannot connect or the query fails, and then nothing is
        // written.
        const std::string yesterday = probe.ensure() ? probe.value("SELECT hoy() - INTERVAL 1 DAY", &ok) : std::string();
        if (!ok) return fail("cannot read the server's date", 1);
        // Thirty days ending yesterday go into the history, in batches of 2000 tickets per
        // transaction.
        Options past = o;   // the thirty days up to yesterday, into the history
        past.history = true;
        past.days = 30;
        past.date = yesterday;
        past.batchTickets = 2000;
        past.targetLines = size.historyDayLines;
        // Copies the history options, so the draw is also history, but on yesterday alone and for
        // the one lottery.
        Options draw = past;   // one big draw
        draw.days = 1;
        draw.onlyLottery = "TRIPLE B";
        draw.targetLines = size.drawLines;
        // An empty date leaves the day to the server's clock, outside the history.
        Options today = o;   // today's lines, for the day close
        today.history = false;
        today.days = 1;
        today.date.clear();
        today.batchTickets = 2000;
        today.targetLines = size.todayLines;
        // The three runs add to one summary, and each starts only if the one before answered no
        // fault.
        std::string e = runDays(params, past, mix, sum);
        if (e.empty()) e = runDays(params, draw, mix, sum);
        if (e.empty()) e = runDays(params, today, mix, sum);
        return finish(e, sum, "escala");
    }
    case Mode::None:
        break;
    }
    return 0;
}
