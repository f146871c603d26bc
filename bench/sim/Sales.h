#pragma once
// What the terminals write: tickets with their lines (one transaction per ticket, numbers increasing
// per agency for all time), annulments through the terminals' own path, payments of prizes and the
// devices' connection rows; the day mode writes a whole day at full speed, the live mode sells at a
// rate over several connections. Every run ends in a Summary, printed as JSON.
#include "bench/sim/Config.h"
#include "bench/sim/Link.h"
#include "bench/sim/Plays.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace gvb::sim {

struct Summary {
    long long tickets = 0, lines = 0;
    std::map<int, long long> linesByTipo;   // 0: lines of a form the lottery does not take
    std::int64_t amount = 0;                // cents, every line written
    long long annulled = 0, inProcess = 0, paid = 0, connectionRows = 0, dropped = 0;
    std::int64_t paidAmount = 0;
    Counters counters;
    void add(const Summary& other);
    std::string json(const std::string& mode) const;
};

struct Device {
    std::string id, kind;   // kind: 'Taquilla', 'Maquinita', 'Celular' or 'Tablet'
};

struct Agency {
    std::string code;
    std::vector<std::string> users;
    std::vector<Device> devices;
    std::set<std::string> closedLotteries;   // its value row says 'D'
    unsigned long long lastTicket = 0;       // the highest number it ever used
};

struct Catalogue {
    std::vector<Lottery> lotteries;
    std::vector<Agency> agencies;
    const Lottery* lottery(const std::string& code) const;
};

// Reads the catalogue, the active agencies with their users and devices, and each agency's last number.
std::string loadCatalogue(Link& link, Catalogue& out);

// The pacing clock of the live mode, in seconds from an arbitrary start; a test injects its own.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual double now() = 0;
    virtual void sleepUntil(double t) = 0;
};
std::unique_ptr<PacingClock> steadyClock();

// A time of day: seconds since midnight as "hh:mm:ss", and back.
std::string timeOf(int seconds);
int secondsOf(const std::string& hms);

struct Ticket {
    std::string agency, user, customer, device, deviceKind;
    unsigned long long number = 0;
    std::string date, time;   // yyyy-mm-dd, hh:mm:ss
    char state = 'N';         // 'N', 'S' or 'X'
    std::vector<Line> lines;
    double writeSeconds = 0;  // the write's transaction, as the terminal waited for it (live mode)
    std::int64_t total() const;
};

// One terminal connection's work.
class Terminals {
public:
    Terminals(db::ConnectParams params, const Options& options, const Mix& mix, Summary& summary)
        : link_(std::move(params), summary.counters), opt_(options), mix_(mix), sum_(summary) {}
    Link& link() { return link_; }

    // Sells one ticket now, on the server's clock: only lotteries open now (est_lot 0, active, not
    // closed in the agency's value row); with askAvailability each play asks age_disp_num first. The
    // ticket's number is the agency's next. False when nothing could be sold (no open lottery) or the
    // write failed.
    bool sell(Agency& agency, const Catalogue& cat, Rng& rng, Ticket* written = nullptr);
    // The terminals' annulment: the ticket to 'X', then ticket and lines to 'S' in one transaction,
    // while every lottery of the ticket is still open; leaveInProcess stops after the first step.
    // Answers the state the ticket is left in ('N' when refused, 'X' or 'S'); '?' on a failure.
    char annul(const std::string& agency, unsigned long long number, bool leaveInProcess);
    // Pays the share of the unpaid prizes (of these agencies; all when empty) that the mix says,
    // taking the rows with a lock, so a settlement in progress on them is waited for.
    bool pay(const std::vector<std::string>& agencies);
    // The connection row of every device of these agencies, at the server's time.
    bool connect(const std::vector<const Agency*>& agencies, Rng& rng);

    // Writes tickets (already numbered) in one transaction, with their lines into `table`.
    bool writeBatch(const std::vector<Ticket>& tickets, const std::string& table);

private:
    Link link_;
    const Options& opt_;
    const Mix& mix_;
    Summary& sum_;
    std::string openDate_;
    std::map<std::string, Favourites> favourites_;
};

// Modes. Each answers a fault ("" when none) and adds to the summary.
std::string runDays(const db::ConnectParams& params, const Options& options, const Mix& mix, Summary& summary);
struct LiveHooks {
    std::function<std::unique_ptr<PacingClock>()> clock;            // default: the steady clock
    std::function<void(int connection, double at)> sold;           // after every ticket (a test's record)
    std::function<void(int connection, const Ticket&)> acknowledged;   // every ticket whose write was acknowledged
};
std::string runLive(const db::ConnectParams& params, const Options& options, const Mix& mix, Summary& summary,
                    const LiveHooks& hooks = {});
std::string runPay(const db::ConnectParams& params, const Options& options, const Mix& mix, Summary& summary);

// The tickets of one agency on one day (numbered from agency.lastTicket + 1), as the day mode writes them.
std::vector<Ticket> dayTickets(const Catalogue& cat, Agency& agency, const std::string& date, int weekday,
                               const Options& options, const Mix& mix, int ticketsPerAgency);

}  // namespace gvb::sim
