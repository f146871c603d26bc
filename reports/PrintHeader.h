#pragma once
// The page header most report prints share: the title, the bank's name, the issue date and time,
// the user, the range and the filter captions with their values. A form fills a PrintHeader from the
// session and its controls, adds its own column headings, detail and summary bands.
//
//   auto h = gvb::rep::PrintHeader::of(d, "General de Ventas x Receptores");
//   h.from = fecha->Date();  h.to = fecha2->Date();
//   h.filters = {{"Receptor:", receiver.code()}};
//   gvb::report::Report r;
//   gvb::rep::addPrintHeader(r, h);            // page header band; the job named after the title
//   r.columnHeader(5).label(...);  r.detail(5).field(...);
//
// The issue time is the session's (STime); a print that shows the server's clock reads it with
// serverTime(d) first.
#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TfrmData;

namespace gvb::report {
class Report;
}

namespace gvb::rep {

// The print job's name when a form gives none.
inline const QString kDefaultPrintTitle = QStringLiteral("Consulta de Numeros Jugados");

struct PrintHeader {
    QString title;
    QString bankName;                 // NombreBanca
    QDate issued;                     // SDate
    QString time;                     // "hh:mm:ss"
    QString user;                     // cheuser2
    std::optional<QDate> from, to;    // "Desde:" and "Hasta:"
    std::vector<std::pair<QString, QString>> filters;   // caption ("Receptor:") and value
    bool once = false;                // printed once at the top (the title band), not on every page

    // Title, bank, business date, the session's time and user.
    static PrintHeader of(const TfrmData& d, const QString& title);
};

// The page header band of `r` (the title band when `once`) with the header's texts; the report's title (its job name) becomes
// the header's title, or kDefaultPrintTitle without one, unless the form has set its own. Returns the
// band's height in millimetres.
double addPrintHeader(report::Report& r, const PrintHeader& h);

// The server's clock as "hh:mm:ss" (select curtime()); nullopt, after showing the failure, when it
// could not be read.
std::optional<QString> serverTime(TfrmData& d);

}  // namespace gvb::rep
