#pragma once
// The top of the winning tickets' prints (the general one and the one per agency): the bank's name,
// "Tickets Ganadores" with the print's subtitle beneath, and the line of the issue date, time and
// user. Each print adds its own filter lines and columns below, from 15 mm down.
#include <QString>

namespace gvb::report {
class Band;
class Report;
}

namespace gvb::prizes {

struct WinningTicketsHead {
    QString bankName, issued, time, user;
};

// Names the job, makes the page header band `height` mm high and writes the top into it.
report::Band& winningTicketsHeader(report::Report& r, double height, const QString& subtitle,
                                   const WinningTicketsHead& head);

}  // namespace gvb::prizes
